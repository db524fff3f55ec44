// The cases of the three circuits: worked examples with their digits as
// shown, computed-value failures, and one case per input check in the order
// the checks run. The calculation tests and the window tests read them.
#include "circuit_cases.h"

#include <stdexcept>

#include "calc/examples.h"

namespace velmora::test {
namespace {

using F = Field;

// --- One cascade ----------------------------------------------------------

const std::vector<ExampleCase> kOneCascadeExamples = {
    {"Example", false, {},
     {{"L1", "25,9"}, {"L2", "926"}, {"L4", "0,38"}, {"L6", "9,87"}, {"L7", "10,19"},
      {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
    // -2.5 % is cut to -2 %.
    {"NegativeCoefficient", false, {{F::Tc1Min, "-0.05"}},
     {{"L1", "25,9"}, {"L2", "926"}, {"L4", "0,38"}, {"L6", "9,67"}, {"L7", "10,19"},
      {"L8", "20,4"}, {"L9", "0,69"}, {"L10", "16,7"}, {"L11", "22,4"}, {"L12", "30"}}},
    {"SmallPowers", false,
     {{F::Unom, "1"}, {F::IlMin, "0"}, {F::IlMax, "0.5"}, {F::Drop, "10"}, {F::Rise, "10"}, {F::Iz1Min, "1"}, {F::Iz1Max, "2"}, {F::T1Min, "20"}, {F::T1Nom, "25"},
      {F::T1Max, "30"}, {F::Tc1Min, "0"}, {F::Tc1Max, "0"}, {F::Rd1, "5"}},
     {{"L1", "3,3"}, {"L2", "1333"}, {"L4", "менее 1 мВт"}, {"L9", "менее 1 мВт"}, {"L12", "80"}}},
    {"InputGiven26", true, {{F::Unom, "26"}},
     {{"L1", "10,0"}, {"L2", "929"}, {"L4", "0,38"}, {"L6", "9,90"}, {"L7", "10,22"},
      {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
    {"InputGivenBack", true, {{F::Unom, "25.925928"}},
     {{"L1", "10,0"}, {"L2", "926"}, {"L4", "0,38"}, {"L6", "9,87"}, {"L7", "10,19"},
      {"L8", "20,1"}, {"L9", "0,68"}, {"L10", "17,2"}, {"L11", "22,4"}, {"L12", "30"}}},
    {"InputGiven12", true, {{F::Unom, "12"}},
     {{"L1", "4,6"}, {"L2", "429"}, {"L4", "0,18"}, {"L6", "4,50"}, {"L7", "4,76"},
      {"L8", "20,3"}, {"L9", "0,32"}, {"L10", "16,8"}, {"L11", "22,4"}, {"L12", "14"}}},
};

// Failures a single-field check can't show. 1e39 is over the largest float, about 3.4e38, and
// gives GEN.CHECKFAIL at its own field, so the bad IlMin beside it is not reported and -1e39 is
// not called negative. 1e-50 is below what a float can hold and counts as zero, while 1e5000 is
// beyond double as well and counts as not a number. KBelow1 follows from the example's digits: 926
// Ом times 10/25,9 is about 357, and divided by 500 that is 0,71, under 1.
const std::vector<FailureCase> kOneCascadeFailures = {
        {"ZeroBalance", false, {{F::Drop, "0"}, {F::Rise, "0"}, {F::Iz1Min, "5"}, {F::Iz1Max, "5"}, {F::IlMin, "10"}}, "GEN.CALCFAIL"},
        {"ZeroBalanceInputGiven", true, {{F::Drop, "0"}, {F::Rise, "0"}, {F::Iz1Min, "5"}, {F::Iz1Max, "5"}, {F::IlMin, "10"}},
                    "GEN.CALCFAIL"},
        {"BigCurrent", false, {{F::Drop, "50"}, {F::Rise, "50"}}, "ONE.BIG_CURRENT"},
        {"KBelow1", false, {{F::Rd1, "500"}}, "ONE.K_BELOW_1"},
        {"ConstantLoad", false, {{F::IlMin, "10"}}, "ONE.IIN_LT_SUM_MAX"},
        {"InputHalfVolt", true, {{F::Unom, "0.5"}}, "ONE.K_BELOW_1"},
        {"OutOfRangeFirst", false, {{F::Unom, "1e39"}, {F::IlMin, "x"}}, "GEN.CHECKFAIL"},
        {"OutOfRangeLater", false, {{F::Rd1, "-1e39"}}, "GEN.CHECKFAIL"},
        {"TinyIsZero", false, {{F::Rd1, "1e-50"}}, "RD1.ZERO"},
        {"HugeExponentIsNonNumeric", false, {{F::Unom, "1e5000"}}, "UOUT.NONNUM"},
};

// One case per check, in plan order: each patch of the example fails there.
const std::vector<CheckCase> kOneCascadeChecks = {
    {{{F::Unom, "abc"}}, "UOUT.NONNUM"},          {{{F::Unom, "1000,0001"}}, "UOUT.BIG1000V"},
    {{{F::Unom, "-1"}}, "UOUT.NEG"},              {{{F::Unom, "0"}}, "UOUT.ZERO"},
    {{{F::Unom, "0,4"}}, "UOUT.LOW05V"},          {{{F::IlMin, "x"}}, "ILMIN.NONNUM"},
    {{{F::IlMin, "10000,5"}}, "ILMIN.BIG10A"},     {{{F::IlMin, "-0,1"}}, "ILMIN.NEG"},
    {{{F::IlMax, ""}}, "ILMAX.NONNUM"},            {{{F::IlMax, "15001"}}, "ILMAX.BIG15A"},
    {{{F::IlMax, "-5"}}, "ILMAX.NEG"},            {{{F::IlMax, "0"}}, "ILMAX.ZERO"},
    {{{F::IlMin, "20"}, {F::IlMax, "10"}}, "ILMAX.LESS_ILMIN"},
    {{{F::Drop, "1.5"}}, "DROP.NONNUM"},         {{{F::Drop, "100,5"}}, "DROP.BIG100PCT"},
    {{{F::Drop, "-1"}}, "DROP.NEG"},             {{{F::Rise, "1 0"}}, "RISE.NONNUM"},
    {{{F::Rise, "101"}}, "RISE.BIG100PCT"},      {{{F::Rise, "-0,5"}}, "RISE.NEG"},
    {{{F::Iz1Min, "3a"}}, "IZ1MIN.NONNUM"},        {{{F::Iz1Min, "10001"}}, "IZ1MIN.BIG10A"},
    {{{F::Iz1Min, "-3"}}, "IZ1MIN.NEG"},           {{{F::Iz1Min, "0"}}, "IZ1MIN.ZERO"},
    {{{F::Iz1Max, "?"}}, "IZ1MAX.NONNUM"},         {{{F::Iz1Max, "15000,01"}}, "IZ1MAX.BIG15A"},
    {{{F::Iz1Max, "-20"}}, "IZ1MAX.NEG"},          {{{F::Iz1Max, "0"}}, "IZ1MAX.ZERO"},
    {{{F::Iz1Min, "20"}, {F::Iz1Max, "3"}}, "IZ1MAX.LESS_IZ1MIN"},
    {{{F::T1Min, "-"}}, "T1MIN.NONNUM"},         {{{F::T1Min, "-121"}}, "T1MIN.SMALLM120C"},
    {{{F::T1Min, "81"}}, "T1MIN.BIG80C"},        {{{F::T1Nom, "4O"}}, "T1NOM.NONNUM"},
    {{{F::T1Nom, "101"}}, "T1NOM.BIG100C"},      {{{F::T1Nom, "-31"}}, "T1NOM.SMALLM30C"},
    {{{F::T1Max, "e5"}}, "T1MAX.NONNUM"},        {{{F::T1Max, "201"}}, "T1MAX.BIG200C"},
    {{{F::T1Min, "-20"}, {F::T1Nom, "-10"}, {F::T1Max, "-5"}}, "T1MAX.NEG"},
    {{{F::T1Min, "10"}, {F::T1Nom, "40"}, {F::T1Max, "5"}}, "T1MAX.LESS_T1MIN"},
    {{{F::T1Min, "10"}, {F::T1Nom, "10"}, {F::T1Max, "10"}}, "T1MAX.EQUAL_T1MIN"},
    {{{F::T1Min, "45"}, {F::T1Nom, "40"}, {F::T1Max, "60"}}, "T1NOM.LESS_T1MIN"},
    {{{F::T1Nom, "70"}, {F::T1Max, "60"}}, "T1MAX.LESS_T1NOM"},
    {{{F::Tc1Min, "0.0"}}, "TC1MIN.NONNUM"},      {{{F::Tc1Min, "-5,01"}}, "TC1MIN.SMALLM5PCTC"},
    {{{F::Tc1Min, "0,01"}}, "TC1MIN.POS"},        {{{F::Tc1Max, "0,08%"}}, "TC1MAX.NONNUM"},
    {{{F::Tc1Max, "5,5"}}, "TC1MAX.BIG5PCTC"},    {{{F::Tc1Max, "-0,1"}}, "TC1MAX.NEG"},
    {{{F::Rd1, "12 Ом"}}, "RD1.NONNUM"},       {{{F::Rd1, "10001"}}, "RD1.BIG10KOHM"},
    {{{F::Rd1, "-12"}}, "RD1.NEG"},            {{{F::Rd1, "0"}}, "RD1.ZERO"},
};

// --- Two cascades ---------------------------------------------------------

const std::vector<ExampleCase> kTwoCascadeExamples = {
    {"LoadVoltageGiven", false, {},
     {{"L1", "75,9"}, {"L23", "51,9"}, {"L2", "790"}, {"L3", "1840"}, {"L4", "1,26"}, {"L5", "0,59"},
      {"L6", "18,96"}, {"L7", "20,00"}, {"L8", "24,5"}, {"L9", "3,49"}, {"L10", "9,3"}, {"L11", "12,4"},
      {"L12", "2662"}}},
    {"InputVoltageGiven", true, {},
     {{"L1", "5,3"}, {"L23", "13,7"}, {"L2", "208"}, {"L3", "476"}, {"L4", "0,33"}, {"L5", "0,16"},
      {"L6", "4,96"}, {"L7", "5,28"}, {"L8", "24,9"}, {"L9", "0,93"}, {"L10", "9,0"}, {"L11", "12,2"},
      {"L12", "182"}}},
    // The two problems are inverse up to rounding.
    {"BackToTheInput", false, {{F::Unom, "5.3"}}, {{"L1", "20,1"}}},
};

// With fall and rise 0 and these currents the second balance equals its
// numerator, so Uст1.опт equals Uн.ном; the first balance rounds up when
// stored and Uвх.ном falls just below Uн.ном.
const Texts kFirstBalanceRoundsUp = {{F::Drop, "0"},    {F::Rise, "0"},     {F::Unom, "24.25"},
                                     {F::IlMin, "9.4"}, {F::IlMax, "31.2"}, {F::Iz1Min, "21"},
                                     {F::Iz1Max, "31.2"}, {F::Iz2Min, "9.7"}, {F::Iz2Max, "43.1"}};
// Every current is pinned to one value: Iz1 at 5, Iz2 at 7, and IlMin raised to meet the example's
// IlMax, since 10 still passes the checks while 11 in kTwoCascadeChecks is already
// ILMAX.LESS_ILMIN. With fall and rise 0 as well, the greatest and least current sums are equal
// and their difference is 0, which leaves nothing to divide by. The failure lists use it for both
// directions, whichever voltage is given. IlMax itself is not set here, so changing it in the
// example undoes the case.
const Texts kZeroBalance = {{F::Drop, "0"},   {F::Rise, "0"},   {F::Iz1Min, "5"}, {F::Iz1Max, "5"},
                            {F::Iz2Min, "7"}, {F::Iz2Max, "7"}, {F::IlMin, "10"}};

// Each input passes, or in OutOfRange stops, the field checks, and the code names the first
// refusal met. K2Below1 can be followed from the worked example: 1840 Ом times 20/51,9 is about
// 709, and over an Rd2 of 3000 that is 0,24; 3000 is still inside the field's own limit, so only
// the computed factor refuses it. In OutOfRange, Iz2Max is read before Rd1, so the 1e39 is
// reported and the "x" is not. The zero balance and the 50 % deviations are tried with either
// voltage given.
const std::vector<FailureCase> kTwoCascadeFailures = {
        {"FirstBalanceRoundsUpOnStoring", false, kFirstBalanceRoundsUp, "TWO.UL_NOT_BELOW_UIN"},
        {"ZeroBalance", false, kZeroBalance, "GEN.CALCFAIL"},
        {"ZeroBalanceInputGiven", true, kZeroBalance, "GEN.CALCFAIL"},
        {"NoDeviationMeansNoRg1", false, {{F::Drop, "0"}, {F::Rise, "0"}}, "TWO.K1_BELOW_1"},
        {"BigCurrent", false, {{F::Drop, "50"}, {F::Rise, "50"}}, "TWO.IZ1_TOO_BIG"},
        {"BigCurrentInputGiven", true, {{F::Drop, "50"}, {F::Rise, "50"}}, "TWO.IZ1_TOO_BIG"},
        {"InputHalfVolt", true, {{F::Unom, "0.5"}}, "TWO.K1_BELOW_1"},
        {"WideLoadRange", true, {{F::IlMax, "30"}, {F::Iz1Max, "100"}}, "TWO.UL_NOT_BELOW_UZ1"},
        {"Rd1TooBig", false, {{F::Iz1Max, "4"}, {F::Rd1, "1300"}}, "TWO.RD1_TOO_BIG"},
        {"K2Below1", false, {{F::Rd2, "3000"}}, "TWO.K2_BELOW_1"},
        {"OutOfRange", false, {{F::Iz2Max, "1e39"}, {F::Rd1, "x"}}, "GEN.CHECKFAIL"},
};

// Decimals carry a comma here, unlike the point in the failure lists; the one-cascade list shows
// "1.5" refused as non-numeric. Many patches change one field and lean on the example for the
// other: IlMin 11 is refused only because the example's IlMax is lower, so a change to the example
// can shift these cases. The order of comparisons shows in T1Min 10, T1Nom 40, T1Max 5: T1Max is
// below both others, and the expected code is the one against T1Min, which is therefore compared
// first. The T2 rows repeat the pattern.
const std::vector<CheckCase> kTwoCascadeChecks = {
    {{{F::Unom, "abc"}}, "UOUT.NONNUM"},         {{{F::Unom, "2000,001"}}, "UOUT.BIG2000V"},
    {{{F::Unom, "-1"}}, "UOUT.NEG"},             {{{F::Unom, "0"}}, "UOUT.ZERO"},
    {{{F::Unom, "0,3"}}, "UOUT.LOW05V"},         {{{F::IlMin, "x"}}, "ILMIN.NONNUM"},
    {{{F::IlMin, "10001"}}, "ILMIN.BIG10A"},      {{{F::IlMin, "-1"}}, "ILMIN.NEG"},
    {{{F::IlMax, ""}}, "ILMAX.NONNUM"},           {{{F::IlMax, "15001"}}, "ILMAX.BIG15A"},
    {{{F::IlMax, "-1"}}, "ILMAX.NEG"},           {{{F::IlMax, "0"}}, "ILMAX.ZERO"},
    {{{F::IlMin, "11"}}, "ILMAX.LESS_ILMIN"},    {{{F::Drop, "a"}}, "DROP.NONNUM"},
    {{{F::Drop, "101"}}, "DROP.BIG100PCT"},     {{{F::Drop, "-1"}}, "DROP.NEG"},
    {{{F::Rise, "a"}}, "RISE.NONNUM"},          {{{F::Rise, "101"}}, "RISE.BIG100PCT"},
    {{{F::Rise, "-1"}}, "RISE.NEG"},            {{{F::Iz1Min, "a"}}, "IZ1MIN.NONNUM"},
    {{{F::Iz1Min, "10001"}}, "IZ1MIN.BIG10A"},    {{{F::Iz1Min, "-1"}}, "IZ1MIN.NEG"},
    {{{F::Iz1Min, "0"}}, "IZ1MIN.ZERO"},          {{{F::Iz1Max, "a"}}, "IZ1MAX.NONNUM"},
    {{{F::Iz1Max, "15001"}}, "IZ1MAX.BIG15A"},    {{{F::Iz1Max, "-1"}}, "IZ1MAX.NEG"},
    {{{F::Iz1Max, "0"}}, "IZ1MAX.ZERO"},          {{{F::Iz1Max, "2"}}, "IZ1MAX.LESS_IZ1MIN"},
    {{{F::Iz2Min, "a"}}, "IZ2MIN.NONNUM"},        {{{F::Iz2Min, "10001"}}, "IZ2MIN.BIG10A"},
    {{{F::Iz2Min, "-1"}}, "IZ2MIN.NEG"},          {{{F::Iz2Min, "0"}}, "IZ2MIN.ZERO"},
    {{{F::Iz2Max, "a"}}, "IZ2MAX.NONNUM"},        {{{F::Iz2Max, "15001"}}, "IZ2MAX.BIG15A"},
    {{{F::Iz2Max, "-1"}}, "IZ2MAX.NEG"},          {{{F::Iz2Max, "0"}}, "IZ2MAX.ZERO"},
    {{{F::Iz2Max, "2"}}, "IZ2MAX.LESS_IZ2MIN"},   {{{F::T1Min, "a"}}, "T1MIN.NONNUM"},
    {{{F::T1Min, "-121"}}, "T1MIN.SMALLM120C"}, {{{F::T1Min, "81"}}, "T1MIN.BIG80C"},
    {{{F::T1Nom, "a"}}, "T1NOM.NONNUM"},        {{{F::T1Nom, "101"}}, "T1NOM.BIG100C"},
    {{{F::T1Nom, "-31"}}, "T1NOM.SMALLM30C"},   {{{F::T1Max, "a"}}, "T1MAX.NONNUM"},
    {{{F::T1Max, "201"}}, "T1MAX.BIG200C"},     {{{F::T1Min, "-20"}, {F::T1Nom, "-10"}, {F::T1Max, "-5"}}, "T1MAX.NEG"},
    {{{F::T1Min, "10"}, {F::T1Nom, "40"}, {F::T1Max, "5"}}, "T1MAX.LESS_T1MIN"},
    {{{F::T1Min, "10"}, {F::T1Nom, "10"}, {F::T1Max, "10"}}, "T1MAX.EQUAL_T1MIN"},
    {{{F::T1Min, "51"}, {F::T1Max, "60"}}, "T1NOM.LESS_T1MIN"},
    {{{F::T1Nom, "56"}}, "T1MAX.LESS_T1NOM"},   {{{F::T2Min, "a"}}, "T2MIN.NONNUM"},
    {{{F::T2Min, "-121"}}, "T2MIN.SMALLM120C"}, {{{F::T2Min, "81"}}, "T2MIN.BIG80C"},
    {{{F::T2Nom, "a"}}, "T2NOM.NONNUM"},        {{{F::T2Nom, "101"}}, "T2NOM.BIG100C"},
    {{{F::T2Nom, "-31"}}, "T2NOM.SMALLM30C"},   {{{F::T2Max, "a"}}, "T2MAX.NONNUM"},
    {{{F::T2Max, "201"}}, "T2MAX.BIG200C"},     {{{F::T2Min, "-20"}, {F::T2Nom, "-10"}, {F::T2Max, "-5"}}, "T2MAX.NEG"},
    {{{F::T2Min, "10"}, {F::T2Nom, "40"}, {F::T2Max, "5"}}, "T2MAX.LESS_T2MIN"},
    {{{F::T2Min, "10"}, {F::T2Nom, "10"}, {F::T2Max, "10"}}, "T2MAX.EQUAL_T2MIN"},
    {{{F::T2Min, "46"}, {F::T2Max, "60"}}, "T2NOM.LESS_T2MIN"},
    {{{F::T2Nom, "51"}}, "T2MAX.LESS_T2NOM"},   {{{F::Tc1Min, "a"}}, "TC1MIN.NONNUM"},
    {{{F::Tc1Min, "-5,5"}}, "TC1MIN.SMALLM5PCTC"}, {{{F::Tc1Min, "0,01"}}, "TC1MIN.POS"},
    {{{F::Tc1Max, "a"}}, "TC1MAX.NONNUM"},       {{{F::Tc1Max, "5,5"}}, "TC1MAX.BIG5PCTC"},
    {{{F::Tc1Max, "-0,1"}}, "TC1MAX.NEG"},       {{{F::Tc2Min, "a"}}, "TC2MIN.NONNUM"},
    {{{F::Tc2Min, "-5,5"}}, "TC2MIN.SMALLM5PCTC"}, {{{F::Tc2Min, "0,01"}}, "TC2MIN.POS"},
    {{{F::Tc2Max, "a"}}, "TC2MAX.NONNUM"},       {{{F::Tc2Max, "5,5"}}, "TC2MAX.BIG5PCTC"},
    {{{F::Tc2Max, "-0,1"}}, "TC2MAX.NEG"},       {{{F::Rd1, "a"}}, "RD1.NONNUM"},
    {{{F::Rd1, "10001"}}, "RD1.BIG10KOHM"},   {{{F::Rd1, "-1"}}, "RD1.NEG"},
    {{{F::Rd1, "0"}}, "RD1.ZERO"},            {{{F::Rd2, "a"}}, "RD2.NONNUM"},
    {{{F::Rd2, "10001"}}, "RD2.BIG10KOHM"},   {{{F::Rd2, "-1"}}, "RD2.NEG"},
    {{{F::Rd2, "0"}}, "RD2.ZERO"},
};

// --- Tube -----------------------------------------------------------------

// The worked example of the load-voltage-given tube calculation.
const Texts kTubeWorked = {{F::Unom, "150"}, {F::IlMin, "10"},  {F::IlMax, "20"},      {F::Drop, "10"},
                           {F::Rise, "10"},  {F::Iz1Min, "5"},  {F::Iz1Max, "30"},     {F::TubeDeltaU, "3"},
                           {F::TubeIgnition, "120"}};

// An empty patch list means kTubeWorked as it stands. Its L1 comes from the current sums in mA:
// 10+30 = 40 and 20+5 = 25, so the balance is 0,9·40 − 1,1·25 = 8,5 and the input is
// 150·(40−25)/8,5 = 264,7 V. L6 is 3 V over 30−5 = 25 mA, 120 Ом. With true, Unom holds the input
// voltage and the same ratio runs the other way: 300·8,5/15 = 170,0. Backwards feeds the rounded
// 264,7 in and must show 150,0 again.
const std::vector<ExampleCase> kTubeExamples = {
    {"LoadVoltageGiven", false, {},
     {{"L1", "264,7"}, {"L2", "3529"}, {"L4", "5,65"}, {"L6", "120"}, {"L8", "40,0"}, {"L9", "11,65"},
      {"L10", "25,8"}, {"L11", "34,9"}, {"L12", "17"}}},
    {"ExampleDataSet", false,
     {{F::Unom, "500"}, {F::IlMin, "0.065"}, {F::IlMax, "0.07"}, {F::Drop, "5"}, {F::Rise, "5"}, {F::Iz1Min, "0.003"}, {F::Iz1Max, "0.1"}, {F::TubeDeltaU, "2"}, {F::TubeIgnition, "430"}},
     {{"L1", "574,3"}, {"L2", "624220"}, {"L4", "0,02"}, {"L6", "20619"}, {"L8", "0,2"}, {"L9", "0,10"},
      {"L10", "35,2"}, {"L11", "51,2"}, {"L12", "26"}}},
    {"InputVoltageGiven", true, {{F::Unom, "300"}, {F::TubeIgnition, "140"}},
     {{"L1", "170,0"}, {"L2", "4000"}, {"L4", "6,40"}, {"L6", "120"}, {"L8", "40,0"}, {"L9", "13,20"},
      {"L10", "25,8"}, {"L11", "34,9"}, {"L12", "19"}}},
    {"Backwards", true, {{F::Unom, "264.7"}}, {{"L1", "150,0"}}},
};

// Both deviations 0 with a positive balance: Uвх.ном = Uн.ном, Rг = 0,
// Uoff = Uвх.ном.
const Texts kNoDeviation = {{F::Drop, "0"}, {F::Rise, "0"}, {F::TubeDeltaU, "4"}};

// The balance decides the first group. Equal currents without deviation give 50 − 50 = 0, a failed
// calculation; the same currents with 10 % either way give 45 − 55 = −10, and a fall of 100 %
// gives 0 − 27,5, both reported as too big a current. In the kNoDeviation cases the factor is
// below 1 whatever the ignition voltage, yet 160 is answered with NO_IGNITION, so ignition is
// tested before the factor. Patched runs while this list is initialised, so kNoDeviation has to be
// defined above it.
const std::vector<FailureCase> kTubeFailures = {
        {"ZeroVoltage", false, {{F::Unom, "0"}}, "UOUT.ZERO"},
        {"ZeroVoltageInputGiven", true, {{F::Unom, "0"}}, "UIN.ZERO.b"},
        {"FullFall", false, {{F::Drop, "100"}}, "TUBE.BIG_CURRENT"},
        {"EqualCurrentsZeroBalance", false,
                    {{F::Drop, "0"}, {F::Rise, "0"}, {F::IlMin, "20"}, {F::Iz1Min, "30"}}, "GEN.CALCFAIL"},
        {"EqualCurrentsZeroBalanceInputGiven", true,
                    {{F::Drop, "0"}, {F::Rise, "0"}, {F::IlMin, "20"}, {F::Iz1Min, "30"}}, "GEN.CALCFAIL"},
        {"EqualCurrentsWithDeviation", false, {{F::IlMin, "20"}, {F::Iz1Min, "30"}},
                    "TUBE.BIG_CURRENT"},
        {"NoDeviationNoStabilization", false, Patched(kNoDeviation, {{F::TubeIgnition, "120"}}), "TUBE.K_BELOW_1.a"},
        {"NoDeviationNoIgnition", false, Patched(kNoDeviation, {{F::TubeIgnition, "160"}}), "TUBE.NO_IGNITION.a"},
        {"NoDeviationNoStabilizationInputGiven", true, Patched(kNoDeviation, {{F::TubeIgnition, "120"}}),
                    "TUBE.K_BELOW_1.b"},
        {"NoDeviationNoIgnitionInputGiven", true, Patched(kNoDeviation, {{F::TubeIgnition, "160"}}),
                    "TUBE.NO_IGNITION.b"},
        // Uoff = Uвх.ном exactly here: equality does not strike.
        {"IgnitionEqualToUoff", false, Patched(kNoDeviation, {{F::TubeIgnition, "150"}}), "TUBE.NO_IGNITION.a"},
        {"IgnitionHigh", false, {{F::TubeIgnition, "500"}}, "TUBE.NO_IGNITION.a"},
        {"IgnitionHighInputGiven", true, {{F::Unom, "300"}, {F::TubeIgnition, "500"}},
                    "TUBE.NO_IGNITION.b"},
        {"BigTubeDrop", false, {{F::TubeDeltaU, "150"}}, "TUBE.K_BELOW_1.a"},
        {"BigTubeDropInputGiven", true, {{F::Unom, "300"}, {F::TubeDeltaU, "150"}}, "TUBE.K_BELOW_1.b"},
        {"OutOfRange", false, {{F::TubeDeltaU, "1e39"}}, "GEN.CHECKFAIL"},
};

// Some patches spoil a second field on purpose: Unom -5 comes with IlMin "x", and IlMax 9 with
// Drop "x". The expected code belongs to the earlier field, which pins that checking stops at the
// first refusal. IlMax 9 and Iz1Max 4 are refused against kTubeWorked's minimums, 10 and 5, so
// those values must stay above them. The tube reports Iz1Min and Iz1Max under ILAMPMIN and
// ILAMPMAX codes, not the IZ1 codes of the other two circuits.
const std::vector<CheckCase> kTubeChecks = {
    {{{F::Unom, "abc"}}, "UOUT.NONNUM"},       {{{F::Unom, "50000,01"}}, "UOUT.BIG50KV"},
    {{{F::Unom, "-5"}, {F::IlMin, "x"}}, "UOUT.NEG"}, {{{F::Unom, "0"}}, "UOUT.ZERO"},
    {{{F::Unom, "0,5"}}, "UOUT.LOW1V"},        {{{F::IlMin, "x"}}, "ILMIN.NONNUM"},
    {{{F::IlMin, "5001"}}, "ILMIN.BIG5A"},      {{{F::IlMin, "-1"}}, "ILMIN.NEG"},
    {{{F::IlMax, "x"}}, "ILMAX.NONNUM"},        {{{F::IlMax, "10001"}}, "ILMAX.BIG10A"},
    {{{F::IlMax, "-1"}}, "ILMAX.NEG"},         {{{F::IlMax, "0"}, {F::IlMin, "0"}}, "ILMAX.ZERO"},
    {{{F::IlMax, "9"}, {F::Drop, "x"}}, "ILMAX.LESS_ILMIN"},
    {{{F::Drop, "x"}}, "DROP.NONNUM"},        {{{F::Drop, "101"}}, "DROP.BIG100PCT"},
    {{{F::Drop, "-1"}}, "DROP.NEG"},          {{{F::Rise, "x"}}, "RISE.NONNUM"},
    {{{F::Rise, "101"}}, "RISE.BIG100PCT"},   {{{F::Rise, "-1"}}, "RISE.NEG"},
    {{{F::Iz1Min, "x"}}, "ILAMPMIN.NONNUM"},    {{{F::Iz1Min, "10001"}}, "ILAMPMIN.BIG10A"},
    {{{F::Iz1Min, "-1"}}, "ILAMPMIN.NEG"},      {{{F::Iz1Min, "0"}}, "ILAMPMIN.ZERO"},
    {{{F::Iz1Max, "x"}}, "ILAMPMAX.NONNUM"},    {{{F::Iz1Max, "15001"}}, "ILAMPMAX.BIG15A"},
    {{{F::Iz1Max, "-1"}}, "ILAMPMAX.NEG"},      {{{F::Iz1Max, "0"}}, "ILAMPMAX.ZERO"},
    {{{F::Iz1Max, "4"}}, "ILAMPMAX.LESS_ILAMPMIN"},
    {{{F::TubeDeltaU, "x"}}, "DULAMP.NONNUM"},     {{{F::TubeDeltaU, "201"}}, "DULAMP.BIG200V"},
    {{{F::TubeDeltaU, "-1"}}, "DULAMP.NEG"},       {{{F::TubeDeltaU, "0"}}, "DULAMP.ZERO"},
    {{{F::TubeIgnition, "x"}}, "UIGN.NONNUM"},       {{{F::TubeIgnition, "55001"}}, "UIGN.BIG55KV"},
    {{{F::TubeIgnition, "-1"}}, "UIGN.NEG"},         {{{F::TubeIgnition, "0"}}, "UIGN.ZERO"},
    {{{F::TubeIgnition, "0,5"}}, "UIGN.LOW1V"},
};

}  // namespace

// The table is built on the first call from lists that are themselves initialised at program
// start. Call it once main is running: a static initialiser in another source file may run before
// those lists exist.
const std::vector<CircuitCases>& AllCircuitCases() {
  // Entries must stand in the numeric order of Circuit, because CasesOf uses the enum value as the
  // index; a new circuit goes in at its enum position. The tube starts from kTubeWorked defined
  // above, while the other two take their base texts from the examples in calc/examples.h, so
  // editing those examples changes what the patches here are applied to.
  static const std::vector<CircuitCases> all = {
      {"OneCascade", Circuit::OneCascade, ExampleTexts(OneCascadeExample(), "."), ".a", kOneCascadeExamples,
       kOneCascadeFailures, kOneCascadeChecks},
      {"TwoCascade", Circuit::TwoCascade, ExampleTexts(TwoCascadeExample(), "."), ".b", kTwoCascadeExamples,
       kTwoCascadeFailures, kTwoCascadeChecks},
      {"Tube", Circuit::Tube, kTubeWorked, ".b", kTubeExamples, kTubeFailures, kTubeChecks},
  };
  // The static outlives every test, so references taken from it through CasesOf and ExampleOf stay
  // valid until the program exits.
  return all;
}

// The index is not range-checked: OneCascade, TwoCascade and Tube have to convert to 0, 1 and 2,
// and any other value reads past the table.
const CircuitCases& CasesOf(Circuit c) { return AllCircuitCases()[static_cast<size_t>(c)]; }

// Finds an example by circuit and name together, since a name alone is ambiguous: LoadVoltageGiven
// and InputVoltageGiven exist for both TwoCascade and Tube. The result refers into the shared
// table and is not a copy.
const ExampleCase& ExampleOf(Circuit c, std::string_view name) {
  // The match is on the whole name and the first hit wins, so names have to be unique within one
  // circuit's list.
  for (const ExampleCase& e : CasesOf(c).examples)
    if (name == e.name) return e;
  // A returned reference cannot stand for "not found", so a misspelt or renamed example throws
  // with its name: asking the tube for "Example" ends here, as its list has only "ExampleDataSet".
  throw std::out_of_range("no example " + std::string(name));
}

}  // namespace velmora::test
