#include "pictures/area_scaler.h"

#include <algorithm>
#include <cstring>

// Both axes use the same exact grid: along an axis of `source` pixels scaled to `target` pixels,
// source pixel i covers [i * target, (i + 1) * target) and target pixel t covers
// [t * source, (t + 1) * source), so every overlap is a whole number and the overlaps of one
// target pixel add up to `source`.

AreaScaler::AreaScaler(int source_width, int source_height, int target_width, int target_height,
                       std::uint8_t* target, std::size_t target_stride, Layout layout)
    : AreaScaler(source_width, source_height, target_width, target_height, target, target_stride,
                 layout, Band{0, source_height}) {}

AreaScaler::AreaScaler(int source_width, int source_height, int target_width, int target_height,
                       std::uint8_t* target, std::size_t target_stride, Layout layout, Band band)
    : source_width_(source_width),
      source_height_(source_height),
      target_width_(target_width),
      target_height_(target_height),
      target_(target),
      target_stride_(target_stride),
      channels_(layout == Layout::rgb ? 3 : 4),
      sums_(static_cast<std::size_t>(target_width) * channels_, 0),
      row_(static_cast<std::size_t>(target_width) * channels_, 0),
      first_source_row_(band.first_row),
      next_source_row_(band.first_row),
      end_source_row_(band.end_row) {
    const std::uint64_t start = static_cast<std::uint64_t>(band.first_row) * target_height;
    first_target_row_ = static_cast<int>(start / static_cast<std::uint64_t>(source_height));
    next_target_row_ = first_target_row_;
    if (start % static_cast<std::uint64_t>(source_height) != 0) {
        shared_row_ = first_target_row_;
    }
    // About 2^64 / divisor, so that a sum's quotient is the top half of one multiplication.
    const std::uint64_t divisor = static_cast<std::uint64_t>(source_width) * source_height;
    reciprocal_ = divisor <= 1 ? 0 : ~std::uint64_t{0} / divisor + 1;
    build_column_spans();
}

void AreaScaler::build_column_spans() {
    const std::uint64_t source = static_cast<std::uint64_t>(source_width_);
    const std::uint64_t target = static_cast<std::uint64_t>(target_width_);
    columns_.reserve(static_cast<std::size_t>(target_width_));
    for (std::uint64_t t = 0; t < target; ++t) {
        const std::uint64_t begin = t * source;
        const std::uint64_t end = begin + source;
        const auto first = static_cast<int>(begin / target);
        Span span{first, 0, static_cast<std::uint32_t>(column_weights_.size())};
        for (std::uint64_t i = static_cast<std::uint64_t>(first); i * target < end; ++i) {
            const std::uint64_t overlap =
                std::min(end, (i + 1) * target) - std::max(begin, i * target);
            column_weights_.push_back(static_cast<std::uint32_t>(overlap));
            ++span.count;
        }
        columns_.push_back(span);
    }
}

void AreaScaler::push_row(const std::uint8_t* pixels) {
    if (next_source_row_ >= end_source_row_) {
        return;
    }
    const std::uint64_t source = static_cast<std::uint64_t>(source_height_);
    const std::uint64_t target = static_cast<std::uint64_t>(target_height_);
    std::uint64_t position = static_cast<std::uint64_t>(next_source_row_) * target;
    const std::uint64_t end = position + target;
    ++next_source_row_;
    if (channels_ == 3) {
        scale_row<3>(pixels);
    } else {
        scale_row<4>(pixels);
    }
    // One source row may finish one target row and start the next, or (when enlarging) fill
    // several target rows on its own.
    while (position < end && !complete()) {
        const std::uint64_t target_end = static_cast<std::uint64_t>(next_target_row_ + 1) * source;
        const std::uint64_t segment_end = std::min(end, target_end);
        add_row(static_cast<std::uint32_t>(segment_end - position));
        position = segment_end;
        if (segment_end == target_end) {
            emit_target_row();
        }
    }
}

template <int Channels>
void AreaScaler::scale_row(const std::uint8_t* pixels) {
    std::uint32_t* out = row_.data();
    for (const Span& span : columns_) {
        const std::uint8_t* pixel = pixels + static_cast<std::size_t>(span.first) * Channels;
        const std::uint32_t* weights = column_weights_.data() + span.weight_offset;
        std::uint32_t sums[Channels] = {};
        for (int i = 0; i < span.count; ++i, pixel += Channels) {
            for (int c = 0; c < Channels; ++c) {
                sums[c] += pixel[c] * weights[i];
            }
        }
        for (int c = 0; c < Channels; ++c) {
            out[c] = sums[c];
        }
        out += Channels;
    }
}

void AreaScaler::add_row(std::uint32_t weight) {
    // A source row that straddles two target rows adds to both, so it is scaled across once.
    std::uint64_t* sums = sums_.data();
    const std::uint32_t* row = row_.data();
    const std::size_t count = row_.size();
    for (std::size_t i = 0; i < count; ++i) {
        sums[i] += std::uint64_t{row[i]} * weight;
    }
}

void AreaScaler::emit_target_row() {
    if (next_target_row_ == shared_row_) {
        // Finished only when the band above adds its part.
        shared_sums_.assign(sums_.size(), 0);
        shared_sums_.swap(sums_);
    } else {
        write_target_row(next_target_row_, sums_);
    }
    ++next_target_row_;
}

bool AreaScaler::join_bands(AreaScaler& upper, AreaScaler& lower) {
    AreaScaler* const both[] = {&upper, &lower};
    return join_bands(both);
}

bool AreaScaler::join_bands(std::span<AreaScaler* const> bands) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const AreaScaler& band = *bands[i];
        const bool taken = band.next_source_row_ == band.end_source_row_;
        const bool adjoining = i == 0 || bands[i - 1]->end_source_row_ == band.first_source_row_;
        if (!taken || !adjoining) {
            return false;
        }
    }
    if (bands.empty() || !bands.back()->complete()) {
        return false;
    }
    // The sums of the target row left open by the bands so far, and which row that is.
    std::vector<std::uint64_t> open = bands.front()->sums_;
    int open_row = bands.front()->next_target_row_;
    for (AreaScaler* band : bands.subspan(1)) {
        if (band->shared_row_ < 0) {
            // The band above ended on a target row's edge, so nothing is open.
            if (open_row != band->first_target_row_) {
                return false;
            }
        } else {
            if (open_row != band->shared_row_) {
                return false;
            }
            // A band inside one target row never finished it: its own sums stay open.
            const bool finished_it = band->next_target_row_ > band->shared_row_;
            const std::vector<std::uint64_t>& added =
                finished_it ? band->shared_sums_ : band->sums_;
            for (std::size_t i = 0; i < open.size(); ++i) {
                open[i] += added[i];
            }
            if (!finished_it) {
                continue;
            }
            band->write_target_row(band->shared_row_, open);
        }
        open = band->sums_;
        open_row = band->next_target_row_;
    }
    return true;
}

void AreaScaler::write_target_row(int target_row, std::vector<std::uint64_t>& target_sums) {
    // Every target pixel gathers weights adding up to source width × source height, so one
    // divisor serves all of them. Multiplying by its 64-bit reciprocal gives the quotient to
    // within one, which the integer check then makes exact.
    const std::uint64_t divisor = static_cast<std::uint64_t>(source_width_) * source_height_;
    const std::uint64_t half = divisor / 2;
    const auto mean = [&](std::uint64_t& sum) {
        const std::uint64_t n = sum + half;
        sum = 0;
        if (divisor == 1) {
            return static_cast<std::uint32_t>(n);
        }
        auto q =
            static_cast<std::uint64_t>((static_cast<unsigned __int128>(n) * reciprocal_) >> 64);
        if (q * divisor > n) {
            --q;
        } else if (n - q * divisor >= divisor) {
            ++q;
        }
        return static_cast<std::uint32_t>(q);
    };
    std::uint8_t* row = target_ + static_cast<std::size_t>(target_row) * target_stride_;
    std::uint64_t* sums = target_sums.data();
    for (int x = 0; x < target_width_; ++x, sums += channels_) {
        // A mean of premultiplied colour never exceeds the mean of alpha, so the result stays a
        // valid premultiplied pixel.
        const std::uint32_t alpha = channels_ == 4 ? mean(sums[3]) : 0xffu;
        const std::uint32_t pixel =
            alpha << 24 | mean(sums[0]) << 16 | mean(sums[1]) << 8 | mean(sums[2]);
        std::memcpy(row + static_cast<std::size_t>(x) * 4, &pixel, sizeof pixel);
    }
}
