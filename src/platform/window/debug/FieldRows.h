// Reads a list of fields into inspector rows and writes one edited row back, through the same
// field visitor that scene files use. The fields come from a function that visits them: a
// component's Fields, or TransformFields for the transform.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/debug/FieldRow.h"

namespace bonk {

class FieldVisitor;

using FieldSource = std::function<void(FieldVisitor&)>;

std::vector<FieldRow> ReadFieldRows(const FieldSource& source);
// False when no editable row has this path or the value is of another type than the row's.
bool WriteFieldRow(const FieldSource& source, std::string_view path, const FieldValue& value);
// The row's value in words: "3", "(1, 0, 2)", an enumeration's name, a reference's target.
std::string FieldRowText(const FieldRow& row);

}  // namespace bonk
