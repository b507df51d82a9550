// Text layout against the length of the text: shaping and line breaking of wrapped text of
// 10 KB, 100 KB and 1 MB, and one frame of a label whose single line (1 MB, not wrapped) runs
// far off the screen against the frame of a short label. Layout that is linear in the text
// costs the same per kilobyte at every length; a label costs a frame what its visible part does.
// No GPU: the glyphs go to the CPU atlas and the quads to a sink, as the UI pass makes them.
#include "bench/MedianReporter.h"
#include "engine/math/Matrix4x4.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"

#include <cstdio>
#include <string>

using namespace roll;

namespace {

constexpr int kRepetitions = 3;

/// Words of mixed scripts (many short runs), or of Latin only (one run a paragraph).
std::string Words(std::size_t bytes, bool mixed = true) {
  const std::string pieces[] = {"racer ", mixed ? "\u05E9\u05DC\u05D5\u05DD 42 " : "shalom 42 ", "rolls ",
                                "well-known ", "go! "};
  std::string s;
  for (std::size_t i = 0; s.size() < bytes; ++i) s += pieces[i % 5];
  return s;
}

const std::vector<FontFace*>& Chain() { return Font::Default()->chain(); }

void Shape(benchmark::State& state, std::size_t kb) {
  const std::string text = Words(kb << 10);
  for (auto _ : state) benchmark::DoNotOptimize(ShapeText(text, Chain()).paragraphs.data());
}

void Break(benchmark::State& state, std::size_t kb) {
  const ShapedText shaped = ShapeText(Words(kb << 10), Chain());
  std::size_t lines = 0;
  for (auto _ : state) lines = BreakLines(shaped, 20.0f).size();
  state.counters["lines"] = static_cast<double>(lines);
}

void BreakLatin(benchmark::State& state, std::size_t kb) {
  const ShapedText shaped = ShapeText(Words(kb << 10, false), Chain());
  std::size_t lines = 0;
  for (auto _ : state) lines = BreakLines(shaped, 20.0f).size();
  state.counters["lines"] = static_cast<double>(lines);
}

/// One frame of a label on a 1080 × 1920 screen: the layout is kept, the quads are made anew.
void LabelFrame(benchmark::State& state, std::size_t bytes) {
  Text label;
  label.fontSize = 40;
  label.horizontalOverflow = HorizontalWrapMode::Overflow;
  label.SetText(Words(bytes));
  const Rect rect(20, 900, 1040, 100);
  UiQuadSink sink;
  for (auto _ : state) {
    sink.Reset(1080, 1920);
    sink.BeginGraphic(Matrix4x4::identity(), Color::white(), nullptr);
    label.Populate(sink, rect, 1.0f);
  }
  state.counters["quads"] = sink.quadCount();
}

double PerKb(const MedianReporter& r, const char* name, int kb) {
  return r.Median(std::string(name) + std::to_string(kb) + "KB") / kb;
}

void Add(const std::string& name, void (*fn)(benchmark::State&, std::size_t), std::size_t size) {
  MedianReporter::WithSpread(benchmark::RegisterBenchmark(name.c_str(), fn, size))
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
  if (!Font::Default()) {
    std::fprintf(stderr, "text_bench: fonts missing (scripts/bootstrap installs them)\n");
    return 1;
  }
  for (int kb : {10, 100, 1000}) {
    Add("Shape" + std::to_string(kb) + "KB", &Shape, static_cast<std::size_t>(kb));
    Add("Break" + std::to_string(kb) + "KB", &Break, static_cast<std::size_t>(kb));
    Add("BreakLatin" + std::to_string(kb) + "KB", &BreakLatin, static_cast<std::size_t>(kb));
  }
  Add("LabelFrameShort", &LabelFrame, 100);
  Add("LabelFrame1MB", &LabelFrame, 1 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nText layout, medians: time per KB at 1 MB against at 10 KB (1.0 = linear in the text)\n");
  for (const char* name : {"Shape", "Break", "BreakLatin"}) {
    const double small = PerKb(reporter, name, 10), big = PerKb(reporter, name, 1000);
    if (small > 0 && big > 0)
      std::printf("%-10s %.4f ms/KB at 10 KB, %.4f ms/KB at 1 MB: ratio %.2f\n", name, small, big, big / small);
  }
  const double shortFrame = reporter.Median("LabelFrameShort"), longFrame = reporter.Median("LabelFrame1MB");
  if (shortFrame > 0 && longFrame > 0)
    std::printf("a frame of a 1 MB unwrapped label %.3f ms against a 100-byte one %.3f ms: ratio %.1f\n", longFrame,
                shortFrame, longFrame / shortFrame);
  return 0;
}
