#pragma once
// A project with part, spacer, material and storehouse rows for the
// glass-unit list, the labels and the storehouse list.

#include <string>

#include "base/status_model.h"
#include "output/report_tables.h"
#include "project/app_options.h"
#include "project/material_list.h"
#include "project/project_tables.h"

namespace tesselo::testing {

struct GlassTables {
  GlassTables();

  // A part row: formula, X × Y, quantity, customer, order, spacers.
  void part(const std::string& formula, double x, double y, int quantity, const std::string& customer = "Customer 1",
            const std::string& order = "101", const std::string& spacer1 = "", const std::string& spacer2 = "");
  // A spacer with its price per metre and per corner.
  void spacer(const std::string& name, double perMetre, double perCorner);
  // The price of a square metre of the parts' material.
  void glassPrice(double perSquareMetre);
  // A storehouse row of the first material.
  void stored(double x, double y, int quantity, const std::string& note);

  ReportTables view() const;

  MaterialList materials;
  AppOptions options;
  StatusModel status;
  ProjectTables tables;
};

}  // namespace tesselo::testing
