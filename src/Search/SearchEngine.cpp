#include "Search/SearchEngine.h"

#include "Indexing/BackgroundPriority.h"
#include "Indexing/EntryOrder.h"
#include "Indexing/ListColumns.h"

#include "Search/ListFilters.h"
#include "Search/ParsedKorvaneQuery.h"
#include "Search/QueryMatcher.h"
#include "Search/RequiredLiterals.h"
#include "Search/TextFinder.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <span>

namespace vistrel {

namespace {

constexpr size_t entriesPerChunk = 16000;
constexpr size_t maxChunks = 8;
constexpr size_t partsPerChunk = 4;

// One chunk's part of the totals; written only by the thread that matches the chunk, on a cache line
// of its own so that threads counting side by side do not take the line from each other.
struct alignas(64) ChunkResult {
    int64_t matchedCount = 0;
    int64_t matchedBytes = 0;
    std::array<int64_t, allDateBuckets.size()> bucketCounts{}; // in the order of allDateBuckets
};

size_t bucketIndex(DateDivisionBucket bucket) {
    return static_cast<size_t>(bucket);
}

size_t cap(const SearchOptions& options) {
    return static_cast<size_t>(std::max(options.maxResults, 0));
}

// A piece of text that every match's lower-cased name holds, so that only the entries whose names
// hold it need testing, found by streaming over the names: the longest plain word of the query
// (matched case-insensitively against names only), else the longest text that a pattern's every
// match holds. A hit proves a word; a pattern is still tested. A pattern can also match names that
// fold to ASCII (AsciiFoldingNames.h) without the text in their lower-cased form: those are all
// tested too.
struct StreamedText {
    std::string text;
    const ParsedKorvaneQuery::Condition* provenWord = nullptr;
    bool alsoFoldingNames = false;
};

std::optional<StreamedText> streamedTextOf(const ParsedKorvaneQuery& query) {
    if (query.matchFullPath) return std::nullopt;
    std::optional<StreamedText> word;
    std::optional<StreamedText> literal;
    auto consider = [](std::optional<StreamedText>& best, StreamedText candidate) {
        // NULs end the streamed names: a text holding one would be found between them. An empty
        // text is in every name: nothing to stream for.
        if (candidate.text.empty() || candidate.text.find('\0') != std::string::npos) return;
        if (!best || candidate.text.size() > best->text.size()) best = std::move(candidate);
    };
    auto considerPattern = [&](const SearchPattern& pattern) {
        // Lower-cased, as the streamed names are, whatever the pattern's case.
        const auto literals = requiredLiterals(pattern.source, false);
        if (!literals.empty()) consider(literal, {literals.front(), nullptr, true});
    };
    for (const auto& condition : query.conditions) {
        if (const auto* substring = std::get_if<ParsedKorvaneQuery::Substring>(&condition)) {
            if (!substring->negated && !query.caseSensitive)
                consider(word, {substring->text, &condition, false});
        } else if (const auto* wildcard = std::get_if<ParsedKorvaneQuery::Wildcard>(&condition)) {
            if (!wildcard->negated) considerPattern(wildcard->pattern);
        } else if (const auto* regex = std::get_if<ParsedKorvaneQuery::Regex>(&condition)) {
            if (!regex->negated) considerPattern(regex->pattern);
        }
    }
    if (word && (!literal || word->text.size() >= literal->text.size())) return word;
    return literal;
}

// What the chunks of one search read, and the pattern time budget that they share.
struct SearchContext {
    const IndexSnapshot& snapshot;
    const SearchOptions& options;
    const ParsedKorvaneQuery& query;
    const DateThresholds& thresholds;
    PatternTimeBudget& budget;
    const StreamedText* streamed = nullptr;
    const std::vector<LowerNameRun>* runs = nullptr;
    const std::vector<uint32_t>* foldingNames = nullptr; // when the streamed text asks for them
    // For the empty query or a single proven word: the snapshot's narrow columns.
    const KindAndSizeColumns* kindsAndSizes = nullptr;
    const std::vector<uint32_t>* times = nullptr;
};

// Counts an entry that passed the filters and the query in the date buckets, and as a match when it
// also passes the bucket filter (the caller adds its size). Counted before that filter, so the
// counts show what each bucket would list.
// Inlined, as is the column test: in a loop over a dense stream's hits a call costs as much as the
// test itself.
[[gnu::always_inline]] inline bool countInBuckets(const SearchContext& context, ChunkResult& slot,
                                                  int64_t time) {
    ++slot.bucketCounts[bucketIndex(DateDivisionBucket::all)];
    ++slot.bucketCounts[bucketIndex(bucketFor(time, context.thresholds))];
    if (!bucketMatches(context.options.dateBucket, time, context.thresholds)) return false;
    ++slot.matchedCount;
    return true;
}

// One bit per snapshot position. Chunks share the words at their edges, so bits are merged in
// with an atomic or: once per 64 positions when every entry is tested, once per hit when streaming.
class MatchBits {
  public:
    explicit MatchBits(size_t n) : words_((n + 63) / 64) {}
    bool test(size_t position) const { return (words_[position / 64] >> (position % 64)) & 1; }
    // The marked positions in ascending order, a word at a time: few marks cost a pass over the words.
    template <typename OnPosition> void forEachMarked(OnPosition&& onPosition) const {
        for (size_t word = 0; word < words_.size(); ++word)
            for (uint64_t bits = words_[word]; bits != 0; bits &= bits - 1)
                onPosition(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
    }
    void merge(size_t word, uint64_t bits) {
        if (bits != 0) std::atomic_ref<uint64_t>(words_[word]).fetch_or(bits, std::memory_order_relaxed);
    }

  private:
    std::vector<uint64_t> words_;
};

// Marks positions met in ascending order, merging each word's bits once the next position lies past it.
class AscendingMarks {
  public:
    explicit AscendingMarks(MatchBits& matched) : matched_(matched) {}
    ~AscendingMarks() { matched_.merge(word_, bits_); }
    void mark(size_t position) {
        if (position / 64 != word_) {
            matched_.merge(word_, bits_);
            word_ = position / 64;
            bits_ = 0;
        }
        bits_ |= uint64_t(1) << (position % 64);
    }

  private:
    MatchBits& matched_;
    size_t word_ = 0;
    uint64_t bits_ = 0;
};

// The full test of one entry: counts it and marks it when it matches.
class ChunkMatcher {
  public:
    ChunkMatcher(const SearchContext& context, ChunkResult& slot, MatchBits& matched)
        : context_(context), slot_(slot), matched_(matched),
          matcher_(context.query, context.snapshot, &context.budget) {}

    // proven: a condition the entry is known to pass.
    bool test(size_t i, const ParsedKorvaneQuery::Condition* proven = nullptr) {
        return test(context_.snapshot.entries()[i], proven);
    }
    bool test(const FileEntry& entry, const ParsedKorvaneQuery::Condition* proven = nullptr) {
        const auto& options = context_.options;
        if (!passesListFilters(entry, options) || !matcher_.matches(entry, proven)) return false;
        if (!countInBuckets(context_, slot_, entry.timestamp(options.dateFieldMode))) return false;
        slot_.matchedBytes += entry.size;
        return true;
    }
    void mark(size_t word, uint64_t bits) { matched_.merge(word, bits); }

  private:
    const SearchContext& context_;
    ChunkResult& slot_;
    MatchBits& matched_;
    QueryMatcher matcher_;
};

// Tests every entry of the chunk.
void matchChunk(const SearchContext& context, size_t begin, size_t end, ChunkResult& slot,
                MatchBits& matched) {
    ChunkMatcher matcher(context, slot, matched);
    AscendingMarks marks(matched);
    const EntryArray& entries = context.snapshot.entries();
    for (size_t i = begin; i < end;) {
        // Walked a stretch at a time, so that each entry is one step from the last.
        for (const FileEntry& entry : entries.contiguousFrom(i, end)) {
            if (matcher.test(entry)) marks.mark(i);
            ++i;
        }
    }
}

// The test of an entry that passes the query's conditions, from the narrow columns: the filters,
// the buckets and the size, with a record read only for what does not fit a column.
[[gnu::always_inline]] inline bool testFromColumns(const SearchContext& context, size_t i,
                                                   ChunkResult& slot) {
    const auto& options = context.options;
    if (!passesListFilters(context.kindsAndSizes->kinds[i], options)) return false;
    const auto& entries = context.snapshot.entries();
    const uint32_t time = (*context.times)[i];
    if (!countInBuckets(context, slot,
                        time != outsideColumn ? time : entries[i].timestamp(options.dateFieldMode)))
        return false;
    const uint32_t size = context.kindsAndSizes->sizes[i];
    slot.matchedBytes += size != outsideColumn ? size : entries[i].size;
    return true;
}

// Without conditions every entry that passes the filters matches.
void matchEveryEntryChunk(const SearchContext& context, size_t begin, size_t end, ChunkResult& slot,
                          MatchBits& matched) {
    AscendingMarks marks(matched);
    for (size_t i = begin; i < end; ++i)
        if (testFromColumns(context, i, slot)) marks.mark(i);
}

// Entries whose lower-cased name holds the streamed text, waiting for their full test. Their records
// lie far apart, so each would be a cache miss: they are asked for all at once and then tested, and
// the misses overlap.
class PendingHits {
  public:
    PendingHits(const SearchContext& context, ChunkMatcher& matcher)
        : entries_(context.snapshot.entries()), textSize_(context.streamed->text.size()),
          proven_(context.streamed->provenWord), matcher_(matcher) {}
    ~PendingHits() { flush(); }

    void add(size_t index, const char* hit) {
        hits_[count_++] = {index, hit};
        if (count_ == hits_.size()) flush();
    }
    void flush() {
        for (size_t k = 0; k < count_; ++k) {
            const auto* record = reinterpret_cast<const char*>(&entries_[hits_[k].index]);
            __builtin_prefetch(record);
            __builtin_prefetch(record + sizeof(FileEntry) - 1);
        }
        for (size_t k = 0; k < count_; ++k) {
            const auto [index, hit] = hits_[k];
            // A hit proves the word when it lies within the name (not in an extension stored after it).
            const FileEntry& entry = entries_[index];
            const bool inName = hit + textSize_ <= entry.nameLowerPtr + entry.nameLowerLen;
            if ((inName || !proven_) && matcher_.test(index, inName ? proven_ : nullptr))
                matcher_.mark(index / 64, uint64_t(1) << (index % 64));
        }
        count_ = 0;
    }

  private:
    struct Hit {
        size_t index;
        const char* at;
    };
    const EntryArray& entries_;
    size_t textSize_;
    const ParsedKorvaneQuery::Condition* proven_;
    ChunkMatcher& matcher_;
    std::array<Hit, 32> hits_{};
    size_t count_ = 0;
};

// Tests only the entries of the chunk whose lower-cased name holds the streamed text, found by
// searching the names where they lie end to end; the NULs between names tell which entry a hit is in.
// Where hits come more often than one per `denseHits` entries, testing the rest of the chunk entry
// by entry is cheaper. Returns where streaming stopped.
size_t streamChunk(const SearchContext& context, size_t begin, size_t end, ChunkMatcher& matcher,
                   ChunkResult& slot, MatchBits& matched) {
    constexpr size_t denseHits = 4;
    constexpr size_t judgedAfter = 4096; // entries streamed before the density is judged
    PendingHits pending(context, matcher);
    // With the columns a hit in the name needs no record: the stream stays cheaper however dense.
    const std::vector<uint8_t>* kinds = context.kindsAndSizes ? &context.kindsAndSizes->kinds : nullptr;
    AscendingMarks columnMarks(matched);
    const auto& entries = context.snapshot.entries();
    const TextFinder finder(context.streamed->text);
    const auto& runs = *context.runs;
    const auto* folding = context.foldingNames;
    size_t hits = 0;
    auto run = std::upper_bound(runs.begin(), runs.end(), begin,
                                [](size_t position, const LowerNameRun& r) { return position < r.end; });
    std::array<TextFinder::Hit, 256> found;
    for (; run != runs.end() && run->begin < end; ++run) {
        const size_t first = std::max<size_t>(run->begin, begin);
        const size_t last = std::min<size_t>(run->end, end) - 1;
        // From the record of entry `first` to the NUL that ends entry `last`'s.
        TextFinder::Scan scan(entries[first].nameLowerPtr, lowerRecordEnd(entries[last]));
        bool lastMet = false;
        for (size_t count; !lastMet && (count = finder.findInEachName(scan, found)) != 0;) {
            for (size_t k = 0; k < count && !lastMet; ++k) {
                // A stretch of one entry may hold a NUL inside its name: no counting there.
                const size_t index = last > first ? first + found[k].nuls : first;
                if (kinds && !entrykind::extFollowsName((*kinds)[index])) {
                    if (testFromColumns(context, index, slot)) columnMarks.mark(index);
                } else if (!kinds && ++hits * denseHits > index - begin && index - begin > judgedAfter) {
                    pending.flush();
                    matchChunk(context, index, end, slot, matched);
                    return index;
                } else if (!folding || !std::binary_search(folding->begin(), folding->end(), index)) {
                    // Names that fold to ASCII are tested on their own, after the stream.
                    pending.add(index, found[k].at);
                }
                lastMet = index == last;
            }
        }
    }
    return end;
}

// Streams the chunk, then tests the names that fold to ASCII among the streamed entries.
void streamAndTestFoldingNames(const SearchContext& context, size_t begin, size_t end, ChunkResult& slot,
                               MatchBits& matched) {
    ChunkMatcher matcher(context, slot, matched);
    const size_t streamedEnd = streamChunk(context, begin, end, matcher, slot, matched);
    if (!context.foldingNames) return;
    const auto& folding = *context.foldingNames;
    for (auto at = std::lower_bound(folding.begin(), folding.end(), begin);
         at != folding.end() && *at < streamedEnd; ++at)
        if (matcher.test(*at)) matcher.mark(*at / 64, uint64_t(1) << (*at % 64));
}

// The first `limit` marked positions along the order. The workers take stretches of the order in
// turn, each keeping the marked positions of its stretch. None is taken once the stretches done hold
// `limit` matches (or every match): the stretches taken by then hold the first ones. So the walk
// stops about where the listed matches end, and a worker that starts late finds the work shared out.
std::vector<uint32_t> firstMatchesInOrder(const IndexSnapshot::Order& order, const MatchBits& matched,
                                          size_t matchedCount, size_t limit) {
    constexpr size_t stretch = 4096;
    struct Taken {
        size_t at = 0; // where the stretch's positions lie in `kept`
        size_t count = 0;
    };
    const size_t n = order.size();
    const size_t needed = std::min(limit, matchedCount);
    const auto workers = static_cast<size_t>(tbb::this_task_arena::max_concurrency());
    std::vector<Taken> taken((n + stretch - 1) / stretch);
    // Matches are kept only from stretches taken while fewer than `needed` were found, at most one
    // stretch in progress per worker; that bound holds whatever the count of matches says.
    const size_t capacity = needed + workers * stretch;
    const auto kept = std::make_unique_for_overwrite<uint32_t[]>(capacity);
    std::atomic<size_t> nextStretch = 0;
    std::atomic<size_t> found = 0;
    std::atomic<size_t> keptCount = 0;
    tbb::parallel_for(
        tbb::blocked_range<size_t>(0, workers, 1),
        [&](const tbb::blocked_range<size_t>&) {
            std::array<uint32_t, stretch> mine;
            while (found.load(std::memory_order_relaxed) < needed) {
                const size_t s = nextStretch.fetch_add(1, std::memory_order_relaxed);
                if (s >= taken.size()) break;
                const size_t end = std::min(s * stretch + stretch, n);
                size_t count = 0;
                // Without a branch on the bit, the loads of many positions' bits overlap.
                for (size_t k = s * stretch; k < end; ++k) {
                    mine[count] = order[k];
                    count += matched.test(order[k]);
                }
                const size_t at = keptCount.fetch_add(count, std::memory_order_relaxed);
                std::copy_n(mine.begin(), count, kept.get() + at);
                taken[s] = {at, count};
                found.fetch_add(count, std::memory_order_relaxed);
            }
        },
        tbb::simple_partitioner());
    std::vector<uint32_t> positions;
    positions.reserve(needed);
    for (size_t s = 0; s < taken.size() && positions.size() < needed; ++s) {
        const size_t take = std::min(taken[s].count, needed - positions.size());
        positions.insert(positions.end(), kept.get() + taken[s].at, kept.get() + taken[s].at + take);
    }
    return positions;
}

// All matches in result order, sorted directly: cheaper than making an order of every entry when
// they are few.
std::vector<uint32_t> sortedMatches(const IndexSnapshot& snapshot, const MatchBits& matched,
                                    const SearchOptions& options) {
    std::vector<uint32_t> positions;
    matched.forEachMarked([&](size_t i) { positions.push_back(static_cast<uint32_t>(i)); });
    const EntryOrder order(snapshot, options.sortColumn, options.sortAscending);
    std::sort(positions.begin(), positions.end(), [&](uint32_t x, uint32_t y) { return order.before(x, y); });
    return positions;
}

// Up to how many matches sorting them directly beats walking the kept order (or making one): a few
// thousand comparisons against a pass over the order. Without a kept order, all that fit the cap.
size_t directSortLimit(const IndexSnapshot& snapshot, const SearchOptions& options) {
    const bool kept = snapshot.keptOrder(options.sortColumn, options.sortAscending) != nullptr;
    return std::min(cap(options), kept ? snapshot.entries().size() / 1024 : cap(options));
}

// Building items reads scattered entries, names and parent paths; asking for them a few items ahead
// overlaps the cache misses.
void prefetchForItem(const IndexSnapshot& snapshot, std::span<const uint32_t> positions, size_t k) {
    constexpr size_t ahead = 8;
    const auto& entries = snapshot.entries();
    if (k + 2 * ahead < positions.size()) __builtin_prefetch(&entries[positions[k + 2 * ahead]]);
    if (k + ahead < positions.size()) {
        const FileEntry& entry = entries[positions[k + ahead]];
        __builtin_prefetch(entry.namePtr);
        __builtin_prefetch(entry.nameLowerPtr);
        __builtin_prefetch(&snapshot.parentPaths()[static_cast<size_t>(entry.parentID)]);
    }
    // The parent path's shared text lies apart from its slot, asked for once the slot has come in.
    if (k + ahead / 2 < positions.size())
        __builtin_prefetch(
            snapshot.parentPaths()[static_cast<size_t>(entries[positions[k + ahead / 2]].parentID)].address(),
            1);
}

} // namespace

ChunkPlan ChunkPlan::forEntries(size_t n) {
    const size_t count = n < entriesPerChunk * (maxChunks - 1) ? n / entriesPerChunk + 1 : maxChunks;
    return ChunkPlan{count, (n + count - 1) / count};
}

SearchExecutionResult SearchEngine::search(const IndexSnapshot& snapshot,
                                           const SearchOptions& options) const {
    const auto startTime = std::chrono::steady_clock::now();
    const InteractiveWork interactive;
    SearchExecutionResult result;
    if (snapshot.isEmpty()) return result;

    const DateThresholds thresholds = DateThresholds::current();
    const ParsedKorvaneQuery query(options.query, options.caseSensitive, options.useRegex,
                                   options.matchFullPath, thresholds);
    PatternTimeBudget budget;
    const std::optional<StreamedText> streamed = streamedTextOf(query);
    const auto runs = streamed ? snapshot.lowerNameRuns() : nullptr;
    const auto foldingNames =
        streamed && streamed->alsoFoldingNames ? snapshot.namesFoldingToAscii() : nullptr;
    // The columns answer for all but the name: enough for the empty query, and for a single word
    // whose stream hits prove it.
    const bool everyEntry = query.conditions.empty();
    const bool columnsSuffice =
        everyEntry || (streamed && streamed->provenWord && query.conditions.size() == 1);
    const auto kindsAndSizes = columnsSuffice ? snapshot.kindAndSizeColumns() : nullptr;
    const auto times = columnsSuffice ? snapshot.timeColumn(options.dateFieldMode) : nullptr;
    const SearchContext context{snapshot,
                                options,
                                query,
                                thresholds,
                                budget,
                                streamed ? &*streamed : nullptr,
                                runs.get(),
                                foldingNames.get(),
                                kindsAndSizes.get(),
                                times.get()};
    const size_t n = snapshot.entries().size();
    const ChunkPlan plan = ChunkPlan::forEntries(n);
    // Each chunk is matched in a few parts, so that when other work holds some of the cores the
    // parts spread over the rest instead of one chunk waiting for its core.
    const size_t partSize = (plan.size + partsPerChunk - 1) / partsPerChunk;
    std::vector<ChunkResult> slots(plan.count * partsPerChunk);
    MatchBits matched(n);
    tbb::task_group matching;
    matching.run([&] {
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, slots.size(), 1),
            [&](const tbb::blocked_range<size_t>& parts) {
                for (size_t i = parts.begin(); i != parts.end(); ++i) {
                    const size_t chunkBegin = i / partsPerChunk * plan.size;
                    const size_t chunkEnd = std::min(chunkBegin + plan.size, n);
                    const size_t begin = std::min(chunkBegin + i % partsPerChunk * partSize, chunkEnd);
                    const size_t end = std::min(begin + partSize, chunkEnd);
                    if (begin >= end) continue;
                    if (context.streamed)
                        streamAndTestFoldingNames(context, begin, end, slots[i], matched);
                    else if (everyEntry)
                        matchEveryEntryChunk(context, begin, end, slots[i], matched);
                    else
                        matchChunk(context, begin, end, slots[i], matched);
                }
            },
            tbb::simple_partitioner());
    });
    // The list's room is made while the workers match: made after them, it held up every search by
    // the time one thread takes to clear thousands of items.
    result.items.resize(std::min(cap(options), n));
    matching.wait();

    std::array<int64_t, allDateBuckets.size()> bucketCounts{};
    for (const ChunkResult& slot : slots) {
        result.totalMatchedCount += slot.matchedCount;
        result.totalMatchedBytes += slot.matchedBytes;
        for (size_t b = 0; b < bucketCounts.size(); ++b)
            bucketCounts[b] += slot.bucketCounts[b];
    }
    // The listed results are the first matches along the column's kept order.
    // A snapshot that does not keep the order yet (a new column, or a first scan's partial index)
    // gets one only when the matches are more than the listed ones.
    const auto matchedCount = static_cast<size_t>(result.totalMatchedCount);
    std::vector<uint32_t> positions;
    if (matchedCount > 0 && cap(options) > 0) {
        if (matchedCount <= directSortLimit(snapshot, options))
            positions = sortedMatches(snapshot, matched, options);
        else
            positions = firstMatchesInOrder(*snapshot.order(options.sortColumn, options.sortAscending),
                                            matched, matchedCount, cap(options));
    }

    // Copying thousands of names and paths is worth spreading over the workers too, in small pieces
    // so that a list of a thousand keeps them all busy and a worker held up elsewhere holds up few.
    result.items.resize(positions.size());
    tbb::parallel_for(
        tbb::blocked_range<size_t>(0, positions.size(), 128), [&](const tbb::blocked_range<size_t>& range) {
            for (size_t k = range.begin(); k != range.end(); ++k) {
                prefetchForItem(snapshot, positions, k);
                fillResultItem(result.items[k], snapshot.entries()[positions[k]], snapshot, false);
            }
        });
    for (DateDivisionBucket bucket : allDateBuckets)
        result.bucketCounts[bucket] = bucketCounts[bucketIndex(bucket)];

    result.elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
    return result;
}

} // namespace vistrel
