// What every step from field texts to labels hands back: a value, or the id
// of the message that stops the command. The checks give the field values,
// a computation its rounded record, the command runner the label texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "numbers/message_id.h"

namespace velmora {

template <class T>
struct Outcome {
  std::optional<T> result;
  MessageId failure;  // empty on success
  // What the message leaves out, for the user: which sweep of a simulation
  // lost its solution, which line of another program's output was not ours.
  // Empty on success and for a failure the message says all of.
  std::string detail;

  bool ok() const { return result.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& operator*() const { return *result; }
  T& operator*() { return *result; }
  const T* operator->() const { return &*result; }
  T* operator->() { return &*result; }
  static Outcome Fail(MessageId id, std::string detail = {}) { return {std::nullopt, id, std::move(detail)}; }
  static Outcome Ok(T value) { return {std::move(value), {}, {}}; }
};

}  // namespace velmora
