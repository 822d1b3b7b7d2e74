/*
 * Bakes fixed ranges of a TrueType font into one coverage texture at construction, then turns
 * UTF-8 text into textured triangles by moving a pen along the baseline. Measuring and drawing
 * share the same walk, which differs only in whether it has a batch to fill, so both come to the
 * same advance. The font's bytes stay in memory beside the baked glyphs, because kerning is still
 * read from them for each pair of characters.
 */
#include "platform/render/gl/GlFont.h"

#include <fmt/format.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/ScreenBatch.h"

namespace bonk {
namespace {

// Glyphs are packed into rows this wide; the texture keeps only the rows they fill.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 1024;
// Empty pixels between neighbours, so that filtering at a glyph's edge does not pick up the next
// glyph.
constexpr int kPadding = 2;
constexpr float kBakedPixels = 56.0f;

struct Range {
  char32_t first;
  int count;
};
// The first range must keep '?' (63), which Run falls back on without a further null check. The
// third runs from U+2013 to U+2026.
constexpr std::array<Range, 4> kRanges = {Range{32, 95}, Range{160, 96}, Range{0x2013, 20},
                                          Range{0x20AC, 1}};

void AddGlyph(ScreenBatch& batch, const stbtt_packedchar& glyph, glm::vec2 atlas, float penX,
              float baselineY, float k, const glm::u8vec4& color) {
  const float left = penX + glyph.xoff * k;
  const float right = penX + glyph.xoff2 * k;
  // stb measures downwards from the baseline; the screen counts upwards.
  const float top = baselineY - glyph.yoff * k;
  // With the baseline at 100 and k = 0.5, a yoff of -40 puts the top at 120 and a yoff2 of 10 puts
  // the bottom at 95.
  const float bottom = baselineY - glyph.yoff2 * k;
  // The packed corners are in pixels, so atlas must be the size of the uploaded, shortened
  // texture, not of the packing area.
  const glm::vec2 uv0 = glm::vec2(glyph.x0, glyph.y0) / atlas;
  const glm::vec2 uv1 = glm::vec2(glyph.x1, glyph.y1) / atlas;
  const ScreenVertex a{{left, bottom}, {uv0.x, uv1.y}, color};
  const ScreenVertex b{{right, bottom}, {uv1.x, uv1.y}, color};
  const ScreenVertex d{{right, top}, {uv1.x, uv0.y}, color};
  const ScreenVertex e{{left, top}, {uv0.x, uv0.y}, color};
  batch.Triangle(a, b, d);
  batch.Triangle(a, d, e);
}

}  // namespace

// ranges[r] holds the glyphs of kRanges[r] in code point order, which lets Find index it directly.
// info points into the font's bytes and needs them to stay where they are.
struct GlFont::Glyphs {
  stbtt_fontinfo info{};
  float scale = 1.0f;
  std::array<std::vector<stbtt_packedchar>, kRanges.size()> ranges;

  // Null for a character outside the baked ranges.
  const stbtt_packedchar* Find(char32_t c) const {
    for (std::size_t r = 0; r < kRanges.size(); ++r) {
      if (c >= kRanges[r].first && c < kRanges[r].first + static_cast<char32_t>(kRanges[r].count)) {
        // U+2019, for example, is entry 6 of the range that starts at U+2013.
        return &ranges[r][c - kRanges[r].first];
      }
    }
    return nullptr;
  }

  // The rows the glyphs fill, rounded up to a power of two so that each smaller picture of
  // the mipmaps averages whole squares of the one above.
  int AtlasHeight() const {
    // A lowest edge of 300 gives 302 with the padding, hence 512 rows. An edge of 1023 would round
    // up to 2048; the cap keeps the height within the rows that were allocated.
    unsigned used = 1;
    for (const std::vector<stbtt_packedchar>& range : ranges) {
      for (const stbtt_packedchar& glyph : range) {
        used = std::max(used, static_cast<unsigned>(glyph.y1) + kPadding);
      }
    }
    return std::min(static_cast<int>(std::bit_ceil(used)), kAtlasMaxHeight);
  }
};

// The caller must make sure index is inside the text. The lead byte is consumed even when it is
// bad, so a loop over the text always advances.
char32_t NextCodePoint(std::string_view utf8, std::size_t& index) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(index++);
  int extra = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence stays unread and starts the next character: C3 41 gives
    // U+FFFD, then 'A'.
    if (index >= utf8.size() || (byte(index) & 0xC0) != 0x80) {
      return kReplacement;
    }
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    code = (code << 6) | (byte(index++) & 0x3F);
  }
  return code;
}

GlFont::GlFont(const std::filesystem::path& file) : glyphs_(std::make_unique<Glyphs>()) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields no bytes, so the empty check below covers it too.
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (data_.empty() || stbtt_InitFont(&glyphs_->info, data_.data(), 0) == 0) {
    throw std::runtime_error(fmt::format("{} is not a readable font", file.string()));
  }
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&glyphs_->info, &ascent, &descent, &gap);
  // descent is negative below the baseline: 1500 and -500 span 2000 units, giving 0.75 and -0.25
  // for a text size of 1.
  const float unitsToSize = 1.0f / static_cast<float>(ascent - descent);
  ascent_ = static_cast<float>(ascent) * unitsToSize;
  descent_ = static_cast<float>(descent) * unitsToSize;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * unitsToSize;
  glyphs_->scale = stbtt_ScaleForPixelHeight(&glyphs_->info, kBakedPixels);

  std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasWidth) * kAtlasMaxHeight);
  stbtt_pack_context pack{};
  if (stbtt_PackBegin(&pack, coverage.data(), kAtlasWidth, kAtlasMaxHeight, 0, kPadding, nullptr) ==
      0) {
    throw std::runtime_error(fmt::format("{}: cannot lay out the glyphs", file.string()));
  }
  std::array<stbtt_pack_range, kRanges.size()> ranges{};
  for (std::size_t r = 0; r < kRanges.size(); ++r) {
    // Sized before its address is handed to the packer, which writes through that pointer;
    // resizing later could move the storage.
    glyphs_->ranges[r].resize(static_cast<std::size_t>(kRanges[r].count));
    ranges[r].font_size = kBakedPixels;
    ranges[r].first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
    ranges[r].num_chars = kRanges[r].count;
    ranges[r].chardata_for_range = glyphs_->ranges[r].data();
  }
  stbtt_PackFontRanges(&pack, data_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&pack);

  // Must follow the packing, which fills in the edges AtlasHeight reads. Dropping the lower rows
  // needs no copy, since the row width stays the same.
  atlasSize_ = {kAtlasWidth, glyphs_->AtlasHeight()};
  texture_ = GlTextureCache::UploadCoverage(coverage.data(), atlasSize_.x, atlasSize_.y, true);
}

// Defined here, where Glyphs is complete, as the unique_ptr needs that to delete it.
GlFont::~GlFont() = default;

float GlFont::Measure(std::string_view utf8, float size) const {
  return Run(nullptr, utf8, 0.0f, 0.0f, size, {});
}

float GlFont::Draw(ScreenBatch& batch, std::string_view utf8, float penX, float baselineY,
                   float size, const glm::u8vec4& color) const {
  return Run(&batch, utf8, penX, baselineY, size, color);
}

float GlFont::Run(ScreenBatch* batch, std::string_view utf8, float penX, float baselineY,
                  float size, const glm::u8vec4& color) const {
  // The glyphs were baked with kBakedPixels from descent to ascent, the same measure as size.
  const float k = size / kBakedPixels;
  char32_t previous = 0;
  std::size_t index = 0;
  while (index < utf8.size()) {
    char32_t c = NextCodePoint(utf8, index);
    const stbtt_packedchar* glyph = glyphs_->Find(c);
    if (!glyph) {
      // Replacing c as well makes the kerning on both sides use the '?' that is shown.
      c = U'?';
      glyph = glyphs_->Find(c);
    }
    if (previous != 0) {
      const int kern = stbtt_GetCodepointKernAdvance(&glyphs_->info, static_cast<int>(previous),
                                                     static_cast<int>(c));
      // Kerning comes in font units: scale takes it to baked pixels, then k to the requested size.
      penX += static_cast<float>(kern) * glyphs_->scale * k;
    }
    previous = c;
    // A glyph with no width in the atlas adds no triangles but still moves the pen.
    if (batch && glyph->x1 > glyph->x0) {
      AddGlyph(*batch, *glyph, glm::vec2(atlasSize_), penX, baselineY, k, color);
    }
    penX += glyph->xadvance * k;
  }
  return penX;
}

}  // namespace bonk
