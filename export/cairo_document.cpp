#include "export/cairo_document.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string_view>

namespace quanvex {
namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// cairo names an SVG's groups by a number it counts up over the whole
// process (id="surface9"), so a picture drawn after others would differ from
// the same picture drawn first. They are numbered from 1 in the order they
// appear, with every reference to them (#surface9).
std::string NumberSurfacesFromOne(const std::string& svg)
{
    static constexpr std::string_view Name = "surface";
    std::map<std::string, std::string> renamed;
    std::string out;
    out.reserve(svg.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t found = svg.find(Name, at);
        if (found == std::string::npos)
            break;
        std::size_t end = found + Name.size();
        while (end < svg.size() && std::isdigit(static_cast<unsigned char>(svg[end])) != 0)
            ++end;
        const bool named = end > found + Name.size() && found > 0 && (svg[found - 1] == '"' || svg[found - 1] == '#');
        out.append(svg, at, found + Name.size() - at);
        if (named) {
            const std::string number = svg.substr(found + Name.size(), end - found - Name.size());
            const auto [entry, added] = renamed.emplace(number, std::to_string(renamed.size() + 1));
            out += entry->second;
            at = end;
        } else {
            at = found + Name.size();
        }
    }
    out.append(svg, at, std::string::npos);
    return out;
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
    if (!ok)
        return std::string();
    return format == PictureFormat::Svg ? NumberSurfacesFromOne(bytes) : bytes;
}

void ReleaseFontCaches()
{
    // cairo and fontconfig keep the fonts they found for the whole process,
    // and fontconfig holds parts of them by offsets that a leak checker does
    // not follow.
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace quanvex
