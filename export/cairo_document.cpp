#include "export/cairo_document.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

namespace quanvex {
namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string EncodeDrawing(PictureFormat format, double width, double height, const std::function<void(cairo_t*)>& draw)
{
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    switch (format) {
    case PictureFormat::Svg: surface = cairo_svg_surface_create_for_stream(AppendBytes, &bytes, width, height); break;
    case PictureFormat::Pdf: surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, width, height); break;
    case PictureFormat::Png:
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(width)),
                                             static_cast<int>(std::lround(height)));
        break;
    }
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (format == PictureFormat::Png && ok) {
        cairo_surface_flush(surface);
        ok = cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    ReleaseFontCaches();
    return ok ? bytes : std::string();
}

void ReleaseFontCaches()
{
    // cairo and fontconfig keep the fonts they found for the whole process;
    // a picture gives them back, so nothing of them outlives it.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace quanvex
