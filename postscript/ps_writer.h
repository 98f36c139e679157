// The line-oriented writer of one PostScript page. Every primitive writes one
// or more complete lines; the page picture decides what goes where.
//
//   PsWriter writer;                              // pages go to files
//   PsOpen(writer, "PS\\SHAPE.PS", " Created By ... ", "(12:30/5.6.1996)");
//   PsSetFont(writer, "Times-Roman", 6);          // "/Times-Roman findfont 6.00 scalefont setfont"
//   PsShowText(writer, 9, 12, 0, "T");            // "0.00 setgray", "gsave", " 9.000 12.000 moveto (T) show", "grestore"
//   PsFinish(writer);                             // "showpage", file closed
//   if (writer.abandoned()) report(writer.FailureText());
//
//   PsWriter memory = PsWriter::InMemory(4096);   // tests: the page in memory,
//   ...                                           // more than 4096 characters is a full disk
//   memory.text();
//
// The writer checks its stream after creating the file, after every line it
// writes and after closing the file. At the first failure the page is abandoned:
// nothing more is written, and the caller decides what becomes of the file.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "model/text_stream.h"

namespace quanvex {

// A line joined from parts is at most this long.
inline constexpr std::size_t PsMaxLineLength = 255;

class PsWriter {
public:
    PsWriter() = default;
    // A writer whose pages are kept in memory; more than capacity characters
    // fail as a full disk does.
    static PsWriter InMemory(std::size_t capacity = std::numeric_limits<std::size_t>::max());

    bool isOpen() const { return open_; }
    bool abandoned() const { return errorCode_ != 0; }
    int errorCode() const { return errorCode_; }        // 0 while all went well
    const std::string& failedStep() const { return failedStep_; } // "creating the file", ...
    const std::string& fileName() const { return fileName_; }
    bool inMemory() const { return inMemory_; }
    // True once this writer has created (or emptied) its file; a page that
    // failed before that must not remove a file that was there before.
    bool fileCreated() const { return fileCreated_; }
    // The page text of a memory writer (also after PsFinish).
    const std::string& text() const;

    // What went wrong, for the user: "PS\SHAPE.PS: the disk is full while writing".
    std::string FailureText() const;

    // The writer's stream, into which the page picture writes its polygon
    // lines directly. Only valid while open; writes after an abandoned page add nothing.
    TextStream& stream() { return *stream_; }

    // Looks at the stream's error state; the first error abandons the page.
    // Returns true while the page is still being written.
    bool Check(std::string_view step);

private:
    friend bool PsOpen(PsWriter&, std::string_view, std::string_view, std::string_view);
    friend void PsFinish(PsWriter&);

    std::optional<TextStream> stream_;
    std::string fileName_;
    std::string failedStep_;
    int errorCode_ = 0;
    bool open_ = false;
    bool fileCreated_ = false;
    bool inMemory_ = false;
    std::size_t memoryCapacity_ = 0;
};

// Texts of the system's error codes: "the disk is full", "the directory does not exist".
std::string PsErrorText(int errorCode);

// Creates the file (an existing one is emptied) and writes the three head
// lines. False when the page was abandoned at once.
bool PsOpen(PsWriter& writer, std::string_view fileName, std::string_view firstComment,
            std::string_view secondComment);
// "showpage", then closes the file.
void PsFinish(PsWriter& writer);
void PsWriteLine(PsWriter& writer, std::string_view text);

// The colour line for a palette colour; colours outside 0..15 use their low 4 bits.
std::string PsColourText(int colour);
// A text as a PostScript string: in parentheses, backslashes doubled, and a
// backslash before every parenthesis that has no partner.
std::string PsStringText(std::string_view text);

void PsSetFont(PsWriter& writer, std::string_view fontName, float size);
void PsShowText(PsWriter& writer, float x, float y, float grey, std::string_view text);
void PsShadowTitle(PsWriter& writer, float x, float y, float dx, float dy, float grey,
                   std::string_view text);
void PsTranslate(PsWriter& writer, float x, float y);
void PsSave(PsWriter& writer);
void PsRestore(PsWriter& writer);
void PsDefine(PsWriter& writer, std::string_view text);
// Writes nothing for a grey above 1.
void PsSetGrey(PsWriter& writer, float grey);
void PsCentreText(PsWriter& writer, float lm, float rm, float y, float grey, std::string_view text);

} // namespace quanvex
