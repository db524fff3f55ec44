// The long differential run of the software extended type against the x87
// unit: 10^8 random operand pairs per operation by default (the count is
// the first argument), with the time each took. The test suite runs the
// same comparison on 10^6 pairs; this is the run to repeat after a change
// to the type. Exits with 1 if any result differs.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "soft_extended_differential.h"

int main(int argc, char** argv) {
  using velmora::test::Operation;
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000ull;
  const Operation all[] = {Operation::Add,     Operation::Subtract, Operation::Multiply,
                           Operation::Divide,  Operation::Compare,  Operation::ToFloat,
                           Operation::ToDouble, Operation::Widen,   Operation::Trunc};
  bool clean = true;
  for (Operation op : all) {
    const auto start = std::chrono::steady_clock::now();
    const velmora::test::DifferentialRun run = velmora::test::RunRandom(op, count, 1981);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%-9s %llu checked, %llu differ, %.1f s\n", velmora::test::OperationName(op),
                static_cast<unsigned long long>(run.checked), static_cast<unsigned long long>(run.mismatched),
                took.count());
    if (run.mismatched) {
      std::printf("  first: %s\n", run.first.c_str());
      clean = false;
    }
    std::fflush(stdout);
  }
  return clean ? 0 : 1;
}
