// A MusicXML-shaped document of about 20 MB: written by COVXmlWriter into
// its memory buffer, and loaded from a file by COVXmlDocument::LoadFile.

#include "IO/Xml/OVXmlDocument.h"
#include "IO/Xml/OVXmlNodes.h"
#include "IO/Xml/OVXmlWriter.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

namespace {

using namespace ov;

// Counted in binary megabytes, 20,971,520 bytes. It is a minimum, since writing stops only between
// measures.
constexpr qsizetype kXmlBenchmarkBytes = 20 * 1024 * 1024;

// Measures of notes, as the MusicXML export writes them, until the buffer
// holds the given size.
void XmlBenchmarkWrite(COVXmlWriter& writer, qsizetype bytes)
{
    writer.WriteDeclaration(false);
    writer.StartElement("score-partwise", false, true);
    writer.AddAttribute("version", CString("2.0"));
    writer.CloseStartTag();
    writer.StartElement("part", false, true);
    writer.AddAttribute("id", CString("P1"));
    writer.CloseStartTag();
    const CString step("C");
    // A bare ampersand is not allowed in XML text, so the lyric of each note holds a character
    // that needs escaping.
    const CString lyric("Ky - ri & e");
    // The size is tested only before a measure starts, so the text passes the target by up to one
    // measure plus the closing tags, and no element is cut off. A buffer already at the target
    // gets no measure.
    for (int measure = 1; writer.GetBuffer().size() < bytes; ++measure) {
        writer.StartElement("measure", false, true);
        writer.AddAttribute("number", measure);
        writer.AddAttribute("width", 197.5);
        writer.CloseStartTag();
        for (int note = 0; note < 8; ++note) {
            writer.StartElement("note", false, true);
            writer.AddAttribute("default-x", 12.25 * note);
            writer.CloseStartTag();
            writer.StartElement("pitch");
            writer.WriteTextElement("step", step);
            writer.WriteTextElement("octave", 4 + note % 2);
            writer.EndElement();
            writer.WriteTextElement("duration", 60);
            writer.WriteTextElement("voice", 1);
            writer.StartElement("lyric");
            writer.WriteTextElement("text", lyric);
            writer.EndElement();
            writer.EndElement();
        }
        writer.EndElement();
        writer.WriteSeparatorComment();
    }
    // Closes the part, then score-partwise, both opened before the loop.
    writer.EndElement();
    writer.EndElement();
}

void BM_XmlWriterWrites20MB(benchmark::State& state)
{
    for (auto _ : state) {
        // A new writer each pass, so growing the buffer from empty is part of the time.
        COVXmlWriter writer;
        XmlBenchmarkWrite(writer, kXmlBenchmarkBytes);
        benchmark::DoNotOptimize(writer.GetBuffer().data());
    }
    // Counts the target size, slightly less than what each pass writes.
    state.SetBytesProcessed(state.iterations() * kXmlBenchmarkBytes);
}
BENCHMARK(BM_XmlWriterWrites20MB)->Unit(benchmark::kMillisecond);

void BM_XmlDocumentLoads20MB(benchmark::State& state)
{
    QTemporaryDir folder;
    const CString path(folder.filePath("bench.xml"));
    // Written and saved before the loop, so only loading is timed. The writer is kept because its
    // buffer size gives the byte count at the end.
    COVXmlWriter writer;
    XmlBenchmarkWrite(writer, kXmlBenchmarkBytes);
    if (!writer.SaveToFile(path)) {
        state.SkipWithError("the document could not be saved");
        return;
    }
    for (auto _ : state) {
        COVXmlDocument document;
        if (!document.LoadFile(path)) {
            state.SkipWithError("the document did not load");
            return;
        }
        benchmark::DoNotOptimize(document.GetRoot());
    }
    state.SetBytesProcessed(state.iterations() * writer.GetBuffer().size());
}
BENCHMARK(BM_XmlDocumentLoads20MB)->Unit(benchmark::kMillisecond);

} // namespace
