/*
 * Paints a report page and its objects with QPainter. paintPage turns the page margins from
 * millimetres into pixels, moves the origin by them and hands each object to paintObject.
 * paintObject draws lines and picture polylines directly. Every other object gets its fill, then
 * its text, then its frame sides. Text first goes through textLines, then is laid out as runs with
 * their own fonts and colours, wrapped word by word when asked, and placed by the object's
 * alignment. Each object is drawn between save and restore, so its translations and pens never
 * reach the next one.
 */
#include "output/render/report_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tesselo {

namespace {

// colorValue gives 0xRRGGBB, and the shifts take out red, green and blue. An unknown name gives 0,
// so it paints black.
QColor qtColor(const std::string& color) {
  const std::uint32_t v = colorValue(color);
  return QColor(static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
}

// Solid and Double both give a solid pen; strokeLine makes a double line out of two solid strokes.
Qt::PenStyle penStyle(LineStyle style) {
  switch (style) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    case LineStyle::DashDot: return Qt::DashDotLine;
    case LineStyle::DashDotDot: return Qt::DashDotDotLine;
    case LineStyle::Solid:
    case LineStyle::Double: break;
  }
  return Qt::SolidLine;
}

// A straight line in the object's style; a double line is two thin lines.
void strokeLine(QPainter& painter, QPointF from, QPointF to, const ReportObject& o) {
  QPen pen(qtColor(o.lineColor));
  // The width is floored at 0.1, so a zero or negative lineWidth still draws a thin line of fixed
  // width.
  pen.setWidthF(std::max(0.1, o.lineWidth));
  pen.setStyle(penStyle(o.lineStyle));
  // Flat caps end each stroke exactly at its end points, so frame sides meet at the box corners
  // without overshooting.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  if (o.lineStyle != LineStyle::Double) {
    painter.drawLine(from, to);
    return;
  }
  // The larger extent decides the direction, and a tie counts as horizontal. A line from (0,0) to
  // (0,50) is vertical, so its two strokes sit at x = -1 and x = +1, 2 pixels apart.
  const bool vertical = std::abs(to.x() - from.x()) < std::abs(to.y() - from.y());
  const QPointF shift = vertical ? QPointF(1.0, 0) : QPointF(0, 1.0);
  painter.drawLine(from - shift, to - shift);
  painter.drawLine(from + shift, to + shift);
}

// One piece of laid-out text. width is its measured advance and moves the pen along the line.
struct LaidRun {
  QString text;
  QFont font;
  QColor color;
  double width;
};

// width is the sum of its runs' widths, which paintText uses to align the line.
struct LaidLine {
  std::vector<LaidRun> runs;
  double width = 0;
};

// The object's lines as runs with their fonts, wrapped at `boxWidth` when the
// object wraps words.
std::vector<LaidLine> layoutText(const ReportObject& o, double deviceDpi, double boxWidth, QPaintDevice* device) {
  std::vector<LaidLine> laid;
  const QColor base = qtColor(o.color);
  for (const auto& line : textLines(o)) {
    LaidLine current;
    for (const TextRun& run : line) {
      // Each run starts from the object's font and only adds bold or underline. A run cannot take
      // off bold that the object's font already has.
      ReportFont rf = o.font;
      rf.bold = rf.bold || run.bold;
      rf.underline = rf.underline || run.underline;
      const QFont font = ReportPainter::qtFont(rf, deviceDpi);
      // Text is measured on the painter's device, so widths match what drawText produces there.
      const QFontMetricsF metrics(font, device);
      const QColor color = run.color.empty() ? base : qtColor(run.color);
      // Without wrapping, the whole run is one piece and the line may run past the box.
      if (!o.wordWrap) {
        const QString text = QString::fromStdString(run.text);
        const double w = metrics.horizontalAdvance(text);
        current.runs.push_back({text, font, color, w});
        current.width += w;
        continue;
      }
      // Word by word; a word that does not fit an empty line stays whole.
      const QStringList words = QString::fromStdString(run.text).split(QLatin1Char(' '));
      for (int i = 0; i < words.size(); ++i) {
        // Every word except the last keeps its following space, so neighbouring words stay apart.
        // Repeated spaces give empty words that still carry one space.
        const QString word = (i + 1 < words.size()) ? words[i] + QLatin1Char(' ') : words[i];
        const double w = metrics.horizontalAdvance(word);
        // The fit test leaves out the trailing space. With boxWidth 100 and 60 already used, "cat
        // " advancing 45 but "cat" 38 still fits, since 98 is at most 100.
        const double visible = metrics.horizontalAdvance(words[i]);
        // current persists across the runs of a source line, so a break can fall between two runs
        // as well as inside one.
        if (current.width > 0 && current.width + visible > boxWidth) {
          laid.push_back(std::move(current));
          current = LaidLine();
        }
        current.runs.push_back({word, font, color, w});
        current.width += w;
      }
    }
    // Each source line is pushed even when it is empty, so blank lines still take up their height.
    laid.push_back(std::move(current));
  }
  return laid;
}

void paintText(QPainter& painter, const ReportObject& o, double deviceDpi, double w, double h) {
  // The layout width is w - 2, which leaves the 1-pixel padding used by left = 1 and by w - width
  // - 1.
  const std::vector<LaidLine> lines = layoutText(o, deviceDpi, w - 2, painter.device());
  const QFontMetricsF baseMetrics(ReportPainter::qtFont(o.font, deviceDpi), painter.device());
  // Every line uses the base font's height and ascent, so bold or underlined runs do not change
  // line spacing.
  const double lineHeight = baseMetrics.height();
  const double total = lineHeight * static_cast<double>(lines.size());
  double top = 1;
  // Centred text taller than the box starts above it and overflows both edges equally. With h = 20
  // and three lines of 15, total is 45 and top is -12.5.
  if (o.valign == VerticalAlign::Center) top = (h - total) / 2;
  else if (o.valign == VerticalAlign::Bottom) top = h - total - 1;
  for (const LaidLine& line : lines) {
    double left = 1;
    if (o.align == HorizontalAlign::Center) left = (w - line.width) / 2;
    else if (o.align == HorizontalAlign::Right) left = w - line.width - 1;
    for (const LaidRun& run : line.runs) {
      painter.setFont(run.font);
      painter.setPen(run.color);
      // The baseline sits one base ascent below the line's top.
      painter.drawText(QPointF(left, top + baseMetrics.ascent()), run.text);
      left += run.width;
    }
    top += lineHeight;
  }
}

}  // namespace

// The point size is scaled by 96/deviceDpi because the caller scales the painter up from 96 per
// inch. For example, 10 pt on a 300 dpi device becomes 3.2 pt. Both the size and the dpi are
// floored at 1.
QFont ReportPainter::qtFont(const ReportFont& font, double deviceDpi) {
  QFont f(QString::fromStdString(font.name));
  f.setPointSizeF(std::max(1.0, font.size) * 96.0 / std::max(1.0, deviceDpi));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

void ReportPainter::paintObject(QPainter& painter, const ReportObject& o, double deviceDpi) {
  painter.save();
  if (o.type == ReportObjectType::Line) {
    // A line runs from (x, y) to (x + w, y + h). w = 0 gives a vertical line and h = 0 a
    // horizontal one.
    strokeLine(painter, QPointF(o.x, o.y), QPointF(o.x + o.w, o.y + o.h), o);
  } else if (o.type == ReportObjectType::Picture) {
    QPen pen(qtColor(o.strokeColor));
    pen.setWidthF(1.0);
    painter.setPen(pen);
    // Stroke points are in the picture's own pixels, so the origin moves to the object's corner.
    painter.translate(o.x, o.y);
    for (const PictureStroke& stroke : o.strokes) {
      QPainterPath path;
      for (std::size_t i = 0; i < stroke.points.size(); ++i) {
        const QPointF p(stroke.points[i].x, stroke.points[i].y);
        // The first point starts the path and each later point extends it. A stroke with no points
        // draws an empty path.
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
      }
      painter.drawPath(path);
    }
  } else {
    const QRectF box(o.x, o.y, o.w, o.h);
    // Fill comes first and the frame last, so text and frame lines are drawn on top of the
    // background.
    if (!o.fill.empty()) painter.fillRect(box, qtColor(o.fill));
    if (!o.text.empty()) {
      painter.save();
      // For 90 the origin moves to the box's bottom left corner and turns -90, so the text reads
      // upwards. Width and height swap for layout: a box 20 wide and 100 tall gets lines up to 100
      // long. Any other rotation value draws unrotated.
      if (o.rotation == 90) {
        painter.translate(o.x, o.y + o.h);
        painter.rotate(-90);
        paintText(painter, o, deviceDpi, o.h, o.w);
      } else {
        painter.translate(o.x, o.y);
        paintText(painter, o, deviceDpi, o.w, o.h);
      }
      painter.restore();
    }
    // Frame sides use the untranslated box, since the inner save and restore has already undone
    // the text's translation.
    if (o.frame.left) strokeLine(painter, box.topLeft(), box.bottomLeft(), o);
    if (o.frame.top) strokeLine(painter, box.topLeft(), box.topRight(), o);
    if (o.frame.right) strokeLine(painter, box.topRight(), box.bottomRight(), o);
    if (o.frame.bottom) strokeLine(painter, box.bottomLeft(), box.bottomRight(), o);
  }
  painter.restore();
}

void ReportPainter::paintPage(QPainter& painter, const ReportPage& page, double deviceDpi) {
  painter.save();
  // The hints are set inside save, so the caller's own hints come back afterwards.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Margins are in millimetres; 10 mm becomes about 37.8 pixels, so object coordinates count from
  // the printable area's corner.
  painter.translate(page.marginLeft * kPixelsPerMillimetre, page.marginTop * kPixelsPerMillimetre);
  for (const ReportObject& object : page.objects) paintObject(painter, object, deviceDpi);
  painter.restore();
}

}  // namespace tesselo
