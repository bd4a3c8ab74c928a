// Makes the desktop's PNG icons from the program's 32-pixel icon resource.
// Larger sizes scale it nearest-neighbour, so the pixel art stays sharp; the
// sizes below 32 are drawn from it cell by cell: a target pixel takes the
// colour that covers most of its area, so that one-pixel strokes survive
// where plain sampling would drop every other row of them.
//
// Usage: make_icons ICON.ico OUTDIR SIZE...
//   writes OUTDIR/SIZExSIZE.png for every SIZE.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace {

// Part of a target pixel's area below which it stays transparent.
constexpr double kMinCoverage = 0.3;

using Rgba = std::tuple<guint8, guint8, guint8, guint8>;

Rgba PixelAt(GdkPixbuf* pixbuf, int x, int y) {
  const guint8* p = gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) +
                    x * gdk_pixbuf_get_n_channels(pixbuf);
  return {p[0], p[1], p[2], gdk_pixbuf_get_has_alpha(pixbuf) ? p[3] : 255};
}

int Brightness(const Rgba& c) {
  return std::get<0>(c) + std::get<1>(c) + std::get<2>(c);
}

// The icon at `size` < its own size, by the area each colour covers.
GdkPixbuf* DrawSmaller(GdkPixbuf* source, int size) {
  const int width = gdk_pixbuf_get_width(source), height = gdk_pixbuf_get_height(source);
  GdkPixbuf* out = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, size, size);
  gdk_pixbuf_fill(out, 0);
  guint8* pixels = gdk_pixbuf_get_pixels(out);
  const int stride = gdk_pixbuf_get_rowstride(out);
  const double sx = static_cast<double>(width) / size, sy = static_cast<double>(height) / size;
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      const double x0 = tx * sx, x1 = (tx + 1) * sx, y0 = ty * sy, y1 = (ty + 1) * sy;
      std::map<Rgba, double> area;
      double covered = 0;
      for (int y = static_cast<int>(y0); y < std::min(height, static_cast<int>(std::ceil(y1)));
           ++y) {
        for (int x = static_cast<int>(x0); x < std::min(width, static_cast<int>(std::ceil(x1)));
             ++x) {
          const Rgba c = PixelAt(source, x, y);
          if (std::get<3>(c) == 0) continue;
          const double a = (std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x))) *
                           (std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y)));
          area[c] += a;
          covered += a;
        }
      }
      if (covered < kMinCoverage * sx * sy) continue;
      // The stroke's colours win over its dark outline when they cover a
      // quarter of the cell; otherwise the colour of the largest area.
      const Rgba* outline = nullptr;
      for (const auto& [colour, a] : area)
        if (outline == nullptr || Brightness(colour) < Brightness(*outline)) outline = &colour;
      const Rgba* best = nullptr;
      double bestArea = 0;
      for (const auto& [colour, a] : area) {
        if (&colour != outline && a > bestArea) {
          best = &colour;
          bestArea = a;
        }
      }
      if (best == nullptr || bestArea < 0.25 * sx * sy) best = outline;
      guint8* p = pixels + ty * stride + tx * 4;
      std::tie(p[0], p[1], p[2], p[3]) = *best;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ICON.ico OUTDIR SIZE...\n", argv[0]);
    return 2;
  }
  GError* error = nullptr;
  GdkPixbuf* source = gdk_pixbuf_new_from_file(argv[1], &error);
  if (source == nullptr) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error->message);
    return 1;
  }
  const int own = gdk_pixbuf_get_width(source);
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) {
      std::fprintf(stderr, "bad size %s\n", argv[i]);
      return 2;
    }
    GdkPixbuf* icon = size < own ? DrawSmaller(source, size)
                                 : gdk_pixbuf_scale_simple(source, size, size, GDK_INTERP_NEAREST);
    const std::string path = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + ".png";
    if (!gdk_pixbuf_save(icon, path.c_str(), "png", &error, nullptr)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error->message);
      return 1;
    }
    g_object_unref(icon);
  }
  g_object_unref(source);
  return 0;
}
