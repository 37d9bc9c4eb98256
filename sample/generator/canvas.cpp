/*
 * Pixels are kept packed as 0xAARRGGBB with straight (not premultiplied) alpha, and every drawing
 * call ends in blend, which composites source-over and drops pixels outside the canvas. Shapes are
 * signed distance functions sampled at pixel centres by shape, which turns distance into coverage
 * with a one-pixel ramp; paint instead takes a colour for each pixel. scaled and crop return new
 * canvases and leave this one unchanged.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

// Each channel is clamped to 0..1 and rounded to 0..255, so 0.5 packs as 128.
uint32_t pack(double r, double g, double b, double a) {
    auto q = [](double v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return q(a) << 24 | q(r) << 16 | q(g) << 8 | q(b);
}

Colour unpack(uint32_t p) {
    return {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0,
            (p >> 24) / 255.0};
}

// Coverage of a pixel by a shape from the distance at its centre (one-pixel soft edge).
double coverage(double d) {
    // A centre 0.5 or more inside gives full coverage, one on the edge gives 0.5, and 0.5 or more
    // outside gives none.
    return std::clamp(0.5 - d, 0.0, 1.0);
}

double segment_distance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The projection of p onto the segment is clamped to its ends; a zero-length segment measures
    // to a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double rounded_box_distance(double x, double y, double x0, double y0, double x1, double y1,
                            double r) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    // Negative inside and positive outside, with corners rounded by r. For the box 0..10 with r 0,
    // the point (12, 5) gives qx 2, qy -5 and distance 2, and the centre (5, 5) gives -5.
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

}  // namespace

Colour rgb(int hex, double alpha) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Canvas::Canvas(int width, int height, Colour fill_colour)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height,
              pack(fill_colour.r, fill_colour.g, fill_colour.b, fill_colour.a)) {}

// Half-transparent white over opaque black gives a 0.5, out_a 1 and each channel 0.5.
void Canvas::blend(int x, int y, const Colour& c, double k) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const double a = c.a * k;
    if (a <= 0) return;
    uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
    const Colour d = unpack(p);
    const double out_a = a + d.a * (1 - a);
    if (out_a <= 0) return;
    auto ch = [&](double s, double t) { return (s * a + t * d.a * (1 - a)) / out_a; };
    p = pack(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), out_a);
}

void Canvas::fill(const Colour& c) {
    std::fill(pixels_.begin(), pixels_.end(), pack(c.r, c.g, c.b, c.a));
}

void Canvas::vertical_gradient(const std::vector<Colour>& stops, double y0, double y1) {
    if (stops.empty()) return;
    for (int y = 0; y < height_; ++y) {
        // Rows are measured at their centres and t is scaled to the stop count; with three stops t
        // runs 0..2, and at 2 the index is the last stop with nothing to mix. When y1 is not above
        // y0, every row takes the first stop.
        double t = y1 > y0 ? (y + 0.5 - y0) / (y1 - y0) : 0;
        t = std::clamp(t, 0.0, 1.0) * (stops.size() - 1);
        const size_t i = std::min(static_cast<size_t>(t), stops.size() - 1);
        const Colour c = i + 1 < stops.size() ? mix(stops[i], stops[i + 1], t - i) : stops[i];
        for (int x = 0; x < width_; ++x) blend(x, y, c, 1.0);
    }
}

void Canvas::glow(Point centre, double radius, const Colour& c) {
    paint(static_cast<int>(centre.x - radius), static_cast<int>(centre.y - radius),
          static_cast<int>(centre.x + radius) + 1, static_cast<int>(centre.y + radius) + 1,
          [&](int x, int y) {
              // Alpha falls with the square of 1 - distance/radius, so halfway out it is a quarter
              // of c.a.
              const double d = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) / radius;
              Colour out = c;
              const double k = std::max(0.0, 1.0 - d);
              out.a = c.a * k * k;
              return out;
          });
}

void Canvas::shape(double x0, double y0, double x1, double y1,
                   const std::function<double(double, double)>& distance, const Colour& c) {
    // The box is widened by one pixel on each side so that soft edge pixels just outside the
    // nominal box are reached, then clipped to the canvas.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const double k = coverage(distance(x + 0.5, y + 0.5));
            if (k > 0) blend(x, y, c, k);
        }
}

void Canvas::paint(int x0, int y0, int x1, int y1, const std::function<Colour(int, int)>& colour) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(width_, x1);
    y1 = std::min(height_, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, colour(x, y), 1.0);
}

void Canvas::rect(double x0, double y0, double x1, double y1, const Colour& c) {
    rounded_rect(x0, y0, x1, y1, 0.0, c);
}

void Canvas::rounded_rect(double x0, double y0, double x1, double y1, double r, const Colour& c) {
    shape(
        x0, y0, x1, y1,
        [=](double x, double y) { return rounded_box_distance(x, y, x0, y0, x1, y1, r); }, c);
}

void Canvas::rounded_frame(double x0, double y0, double x1, double y1, double r, double w,
                           const Colour& c) {
    shape(
        x0 - w, y0 - w, x1 + w, y1 + w,
        [=](double x, double y) {
            // The absolute distance to the outline minus half the width gives a band w wide
            // centred on it.
            return std::abs(rounded_box_distance(x, y, x0, y0, x1, y1, r)) - w / 2;
        },
        c);
}

void Canvas::ellipse(Point o, double rx, double ry, const Colour& c) {
    shape(
        o.x - rx, o.y - ry, o.x + rx, o.y + ry,
        [=](double x, double y) {
            // Distance scaled by the smaller radius: exact for circles, close enough
            // for the soft edge of an ellipse.
            const double nx = (x - o.x) / rx, ny = (y - o.y) / ry;
            return (std::sqrt(nx * nx + ny * ny) - 1.0) * std::min(rx, ry);
        },
        c);
}

void Canvas::polygon(const std::vector<Point>& pts, const Colour& c) {
    if (pts.size() < 3) return;
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    shape(
        x0, y0, x1, y1,
        [&pts](double x, double y) {
            double d = 1e9;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Point a = pts[j], b = pts[i];
                d = std::min(d, segment_distance({x, y}, a, b));
                // The sign comes from an even-odd crossing count, so a self-crossing outline
                // leaves its overlaps outside; the size is the distance to the nearest edge.
                if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x)
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        c);
}

void Canvas::line(Point a, Point b, double w, const Colour& c) {
    shape(
        std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w,
        std::max(a.y, b.y) + w,
        [=](double x, double y) {
            // Distance to the nearest point of the segment, ends included, is what rounds both
            // ends.
            return segment_distance({x, y}, a, b) - w / 2;
        },
        c);
}

void Canvas::draw(const Canvas& src, int x, int y, double opacity) {
    for (int sy = 0; sy < src.height_; ++sy)
        for (int sx = 0; sx < src.width_; ++sx) {
            const Colour c = unpack(src.at(sx, sy));
            // Opacity scales the source alpha through blend's coverage; fully transparent source
            // pixels are skipped.
            if (c.a > 0) blend(x + sx, y + sy, c, opacity);
        }
}

Canvas Canvas::scaled(int w, int h) const {
    Canvas out(w, h);
    const double fx = double(width_) / w, fy = double(height_) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = 0, g = 0, b = 0, a = 0, n = 0;
            const int sx0 = static_cast<int>(x * fx), sy0 = static_cast<int>(y * fy);
            // Each output pixel averages the source block it covers: halving 800 to 400 averages
            // 2x2 blocks, and enlarging keeps at least one source pixel, the nearest one.
            const int sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) * fx));
            const int sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) * fy));
            for (int sy = sy0; sy < std::min(sy1, height_); ++sy)
                for (int sx = sx0; sx < std::min(sx1, width_); ++sx) {
                    const Colour c = unpack(at(sx, sy));
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    n += 1;
                }
            if (n == 0) continue;
            // Colours are weighted by their alpha so transparent pixels do not darken the mix, and
            // alpha is the plain mean; a fully transparent block stays 0.
            out.pixels_[static_cast<size_t>(y) * w + x] =
                a > 0 ? pack(r / a, g / a, b / a, a / n) : 0;
        }
    return out;
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_)
                out.pixels_[static_cast<size_t>(j) * w + i] = at(x + i, y + j);
    return out;
}

}  // namespace sample
