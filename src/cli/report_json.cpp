/*
 * Converts a built report document to JSON. Each page gives its name, size, orientation, margins
 * (left, top, right, bottom) and its placed objects. Every object carries type, name and box, plus
 * only the fields its type uses. Text adds font, colour, alignment, wrapping, an optional fill and
 * a frame; lines add colour, width and style; pictures add strokes as arrays of [x, y] points.
 */
#include "cli/report_json.h"

namespace tesselo::cli {

namespace {

// Text, and any value the switch does not list, falls through to "text".
const char* typeName(ReportObjectType type) {
  switch (type) {
    case ReportObjectType::Line: return "line";
    case ReportObjectType::Picture: return "picture";
    case ReportObjectType::Text: break;
  }
  return "text";
}

const char* alignName(HorizontalAlign a) {
  // Any alignment other than center or right is written as "left".
  return a == HorizontalAlign::Center ? "center" : a == HorizontalAlign::Right ? "right" : "left";
}

const char* valignName(VerticalAlign a) {
  return a == VerticalAlign::Center ? "center" : a == VerticalAlign::Bottom ? "bottom" : "top";
}

const char* styleName(LineStyle s) {
  // The enum value indexes this table directly, so the six names must stay in LineStyle's order.
  static const char* names[] = {"solid", "dash", "dot", "dash-dot", "dash-dot-dot", "double"};
  return names[static_cast<int>(s)];
}

nlohmann::json objectJson(const ReportObject& o) {
  nlohmann::json j = {{"type", typeName(o.type)}, {"name", o.name}, {"x", o.x}, {"y", o.y}, {"w", o.w}, {"h", o.h}};
  if (o.type == ReportObjectType::Text) {
    j["text"] = o.text;
    j["rotation"] = o.rotation;
    j["html"] = o.html;
    j["font"] = {{"name", o.font.name}, {"size", o.font.size}, {"bold", o.font.bold}, {"italic", o.font.italic}};
    j["color"] = o.color;
    j["align"] = alignName(o.align);
    j["valign"] = valignName(o.valign);
    j["wordWrap"] = o.wordWrap;
    // An empty fill is left out of the JSON rather than written as an empty string.
    if (!o.fill.empty()) j["fill"] = o.fill;
    // The frame appears only when at least one side is set, and it carries the line colour, width
    // and style.
    if (o.frame.any()) {
      j["frame"] = {{"left", o.frame.left},   {"top", o.frame.top},      {"right", o.frame.right},
                    {"bottom", o.frame.bottom}, {"color", o.lineColor}, {"width", o.lineWidth},
                    {"style", styleName(o.lineStyle)}};
    }
  } else if (o.type == ReportObjectType::Line) {
    j["color"] = o.lineColor;
    j["width"] = o.lineWidth;
    j["style"] = styleName(o.lineStyle);
  } else {
    nlohmann::json strokes = nlohmann::json::array();
    for (const PictureStroke& s : o.strokes) {
      nlohmann::json points = nlohmann::json::array();
      // Each point becomes a two-element array, so a stroke is a list of [x, y] pairs.
      for (const PicturePoint& p : s.points) points.push_back({p.x, p.y});
      strokes.push_back(points);
    }
    j["color"] = o.strokeColor;
    j["strokes"] = strokes;
  }
  return j;
}

}  // namespace

nlohmann::json reportJson(const ReportDocument& document) {
  nlohmann::json pages = nlohmann::json::array();
  for (const ReportPage& page : document.pages) {
    nlohmann::json objects = nlohmann::json::array();
    for (const ReportObject& o : page.objects) objects.push_back(objectJson(o));
    pages.push_back({{"name", page.name},
                     {"width", page.width},
                     {"height", page.height},
                     {"landscape", page.landscape},
                     {"margins", {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom}},
                     {"objects", objects}});
  }
  return {{"title", document.title}, {"pages", pages}};
}

}  // namespace tesselo::cli
