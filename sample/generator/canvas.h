#pragma once
// A picture being drawn: 32-bit pixels (0xAARRGGBB) with anti-aliased shapes, gradients
// and compositing. Shapes are drawn from distance functions with a one-pixel soft edge,
// so every picture comes out the same on every run.
#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/surface.h"

namespace sample {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;  // 0..1, not premultiplied
};

Colour rgb(int hex, double alpha = 1.0);  // 0xRRGGBB
Colour mix(const Colour& a, const Colour& b, double t);

struct Point {
    double x = 0, y = 0;
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Colour fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    std::vector<uint32_t>& pixels() { return pixels_; }
    uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Source-over blend of `c` with extra coverage `k` (0..1) at one pixel.
    void blend(int x, int y, const Colour& c, double k);

    void fill(const Colour& c);
    // Vertical gradient through evenly spaced stops, over rows y0..y1 (clamped outside).
    void vertical_gradient(const std::vector<Colour>& stops, double y0, double y1);
    // Radial glow: colour at the centre fading to nothing at `radius`.
    void glow(Point centre, double radius, const Colour& c);

    // Shapes (filled, anti-aliased).
    void rect(double x0, double y0, double x1, double y1, const Colour& c);
    void rounded_rect(double x0, double y0, double x1, double y1, double radius, const Colour& c);
    void ellipse(Point centre, double rx, double ry, const Colour& c);
    void circle(Point centre, double r, const Colour& c) { ellipse(centre, r, r, c); }
    void polygon(const std::vector<Point>& points, const Colour& c);
    // A line with round ends, `width` pixels wide.
    void line(Point a, Point b, double width, const Colour& c);
    // Outline of a rounded rectangle, `width` pixels wide.
    void rounded_frame(double x0, double y0, double x1, double y1, double radius, double width,
                       const Colour& c);
    // Any shape given as a signed distance (negative inside) over a bounding box.
    void shape(double x0, double y0, double x1, double y1,
               const std::function<double(double, double)>& distance, const Colour& c);
    // Per-pixel colour from a function over the box (the function gives colour and alpha).
    void paint(int x0, int y0, int x1, int y1, const std::function<Colour(int, int)>& colour);

    // Another canvas drawn over this one with its top-left at (x, y), at `opacity`.
    void draw(const Canvas& src, int x, int y, double opacity = 1.0);
    // A copy scaled to width x height: each pixel averages the source pixels it covers.
    Canvas scaled(int width, int height) const;
    Canvas crop(int x, int y, int width, int height) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace sample
