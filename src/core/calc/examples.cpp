// Example data sets (see examples.h).
#include "calc/examples.h"

namespace velmora {

using F = Field;

// Supplies a ready set of inputs for each circuit as field and value pairs, built on first use and
// returned by reference for the rest of the program. Values are in the units of the fields, so a
// Drop of 15 means 15 %.
const std::vector<ExampleField>& OneCascadeExample() {
  static const std::vector<ExampleField> d = {
      {F::Unom, 10},  {F::IlMin, 0},   {F::IlMax, 10}, {F::Drop, 15},    {F::Rise, 10},   {F::Iz1Min, 3},
      {F::Iz1Max, 20}, {F::Rd1, 12},   {F::T1Min, -10}, {F::T1Max, 60},  {F::Tc1Max, 0.08}, {F::Tc1Min, 0},
      {F::T1Nom, 40}};
  return d;
}

// Names the second cascade's fields too, with T2Nom before T1Nom because their numbers are 21 and
// 22.
const std::vector<ExampleField>& TwoCascadeExample() {
  static const std::vector<ExampleField> d = {
      {F::Unom, 20},      {F::IlMin, 0},      {F::IlMax, 10},       {F::Drop, 15},     {F::Rise, 10},
      {F::Iz1Min, 3},     {F::Iz1Max, 20},    {F::Iz2Min, 3},       {F::Iz2Max, 20},   {F::Rd1, 12},
      {F::Rd2, 12},       {F::T1Min, -15},    {F::T1Max, 55},       {F::T2Min, -15},   {F::T2Max, 50},
      {F::Tc1Max, 0.07},  {F::Tc2Max, 0.05},  {F::Tc1Min, -0.07},   {F::Tc2Min, -0.095}, {F::T2Nom, 45},
      {F::T1Nom, 50}};
  return d;
}

// TubeDeltaU and TubeIgnition are aliases, so these values belong to Edit13 and Edit19.
const std::vector<ExampleField>& TubeExample() {
  static const std::vector<ExampleField> d = {
      {F::Unom, 500},     {F::IlMin, 0.065},  {F::IlMax, 0.07},     {F::Drop, 5},        {F::Rise, 5},
      {F::Iz1Min, 0.003}, {F::Iz1Max, 0.1},   {F::TubeDeltaU, 2},   {F::TubeIgnition, 430}};
  return d;
}

}  // namespace velmora
