#include "cli/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/chunks.h"
#include "cli/message.h"
#include "cli/outcomes.h"
#include "cli/notation_hint.h"
#include "cli/platform.h"
#include "cli/window_text.h"
#include "converter/batch.h"
#include "converter/melody.h"

namespace quavix {

namespace {

// Writes the conversion of a block of lines with the warnings about its long
// lines, as the line-by-line conversion does: each warning just before the
// line it is about, and nothing more after the line during which writing
// failed. The lines are those of the input `name` from line `first_line`.
// Returns false when writing has failed.
bool WriteBlock(std::string_view converted, const LongLine* long_lines, std::size_t count,
                const char* name, std::uint64_t first_line, Output& out) {
  std::size_t written = 0, line = 0;
  for (const LongLine* warned = long_lines; warned < long_lines + count; ++warned) {
    // Up to the line warned about.
    std::size_t end = written;
    for (; line < warned->index; ++line) end = converted.find('\n', end) + 1;
    out.Write(converted.substr(written, end - written));
    out.EndLine();
    written = end;
    if (out.failed()) return false;
    WarnTooLong(name, {{}, warned->length, first_line + warned->index});
  }
  out.Write(converted.substr(written));
  out.EndLine();
  return !out.failed();
}

// Size of a job's input: the complete lines of one block read, or melodies.
constexpr std::size_t kJobInput = kIoBlockSize;
// Room for the conversion of a job's input, or of a block read and one
// melody before its lines.
constexpr std::size_t kJobOutput = ConvertedLinesCapacity(kJobInput) + kConvertMelodyCapacity + 1;
// Most items and message bytes in a job.
constexpr std::size_t kJobItems = 4096, kJobMessages = 64 * 1024;
static_assert(ConvertedChunkCapacity(kChunk) <= kJobOutput, "a chunk converts into a job's output");

// What is in a job, in order.
struct Item {
  enum class Kind { kLines, kMelody, kMessage };
  Kind kind;
  // The item's bytes: lines or a melody in the job's input (lines in the
  // block it read, with `in_read`), a message in its messages.
  std::size_t begin, size;
  // Lines: the input they come from, and their first line's number; 0 when
  // they follow the lines written before them, which count them.
  const char* name = nullptr;
  std::uint64_t first_line = 0;
  // Where its conversion is in the job's output, the long lines among the
  // job's, and the lines converted.
  std::size_t out_begin = 0, out_size = 0;
  std::size_t long_begin = 0, long_end = 0;
  std::uint64_t lines = 0;
  bool in_read = false;
};

// A part of the inputs converted by one thread: many lines, or melodies,
// and the messages between them.
struct Job {
  // Its room, kMemory bytes, left unwritten until used, so that its pages
  // count only when it holds something.
  explicit Job(char* memory)
      : input(memory), read(memory + kJobInput), output(memory + kJobInput + kIoBlockSize) {}
  static constexpr std::size_t kMemory = kJobInput + kIoBlockSize + kJobOutput;

  char* input;
  // A block read straight from the input, whose lines are converted where
  // they are; `read_used` once the reading thread has read into it.
  char* read;
  bool read_used = false;
  char* output;
  std::size_t input_used = 0, output_bound = 0;
  std::vector<Item> items;
  std::vector<LongLine> long_lines;
  std::string messages;
  bool converted = false;

  bool Fits(std::size_t input, std::size_t output, std::size_t message) const {
    return input_used + input <= kJobInput && output_bound + output <= kJobOutput - kConvertSlack &&
           items.size() < kJobItems && messages.size() + message <= kJobMessages;
  }
  void Clear() {
    read_used = false;
    input_used = output_bound = 0;
    items.clear();
    long_lines.clear();
    messages.clear();
    converted = false;
  }
  // Converts every item; run by a worker thread.
  void Convert() {
    std::size_t at = 0;
    for (Item& item : items) {
      const std::string_view text((item.in_read ? read : input) + item.begin, item.size);
      item.out_begin = at;
      if (item.kind == Item::Kind::kLines) {
        item.long_begin = long_lines.size();
        const ConvertedLines converted = ConvertBlock(text, output + at, long_lines);
        at += converted.size;
        item.lines = converted.lines;
        item.long_end = long_lines.size();
      } else if (item.kind == Item::Kind::kMelody) {
        at += ConvertMelodyInto(text, output + at);
        output[at++] = '\n';
      }
      item.out_size = at - item.out_begin;
    }
  }
  // Converts chunk `i` of the file mapped at `data`, `size` bytes, which
  // messages call `name`, as one item, the far bytes of a long line read
  // through `read_far`; returns where the chunk ends.
  std::size_t ConvertChunk(const char* data, std::size_t size, std::uint64_t i, const char* name,
                           const ReadFar& read_far) {
    const ConvertedChunk chunk =
        ConvertChunkInto(data, size, i, output, long_lines, kChunk, read_far);
    Item item{Item::Kind::kLines, chunk.begin, chunk.end - chunk.begin, name, i == 0 ? 1u : 0u};
    item.out_size = chunk.size;
    item.lines = chunk.lines;
    item.long_end = long_lines.size();
    items.push_back(item);
    return chunk.end;
  }
};

// The conversion of a file mapped whole: the workers take its chunks in
// turn, each converting into the job of its turn once that job is free, and
// the calling thread writes them in order.
// Chunk numbers are counted modulo 2^32, far more than are ever in flight.
struct Chunks {
  Chunks(const MappedFile& file, const char* name, std::size_t slots, int workers)
      : file(file),
        read_far(
            [&file](std::size_t at, char* out, std::size_t size) { file.Read(at, out, size); }),
        name(name),
        slots(static_cast<std::uint32_t>(slots)),
        done(new std::atomic<std::uint32_t>[slots]),
        active(workers) {
    for (std::size_t slot = 0; slot < slots; ++slot) done[slot].store(0, std::memory_order_relaxed);
  }
  // Takes the next chunk, `i`, once its job (the one of chunk i - slots) is
  // written: false when the conversion stops. A thread that takes one while
  // more jobs are free wakes another, so that each wake-up of the writer
  // sets no more threads to work than there are jobs for them.
  bool Take(std::uint64_t& i) {
    for (;;) {
      // The count first: the change that Stop() makes to it comes after
      // `stop`, which is then seen.
      const std::uint32_t seen = written.load(std::memory_order_acquire);
      if (stop.load(std::memory_order_acquire)) return false;
      std::uint64_t want = next.load(std::memory_order_acquire);
      if (static_cast<std::uint32_t>(want) - seen >= slots) {
        written.wait(seen, std::memory_order_acquire);
        continue;
      }
      if (next.compare_exchange_weak(want, want + 1, std::memory_order_acq_rel)) {
        i = want;
        if (static_cast<std::uint32_t>(want + 1) - seen < slots) written.notify_one();
        return true;
      }
    }
  }
  // Waits until chunk `i` is converted: a short while on the processor,
  // for waking a thread takes longer, then asleep, once the workers have
  // been told of every chunk written.
  void AwaitChunk(std::uint32_t i) {
    std::atomic<std::uint32_t>& slot = done[i % slots];
    for (int spin = 0; spin < kSpins; ++spin) {
      if (slot.load(std::memory_order_acquire) == i + 1) return;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    Tell();
    for (std::uint32_t seen; (seen = slot.load(std::memory_order_acquire)) != i + 1;)
      slot.wait(seen, std::memory_order_acquire);
  }
  // Chunk `i` is written: its job is free. The workers waiting for a job
  // are woken every few chunks, or before the writer waits.
  void Written(std::uint32_t i) {
    written.store(i + 1, std::memory_order_release);
    if (i + 1 - told >= kTellEvery) Tell();
  }
  void Tell() {
    const std::uint32_t now = written.load(std::memory_order_relaxed);
    if (now == told) return;
    told = now;
    written.notify_one();
  }
  // Stops the workers: a change of the count wakes those waiting for a job.
  void Stop() {
    stop.store(true, std::memory_order_release);
    written.fetch_add(1, std::memory_order_release);
    written.notify_all();
  }

  static constexpr int kSpins = 2000;
  static constexpr std::uint32_t kTellEvery = 4;
  const MappedFile& file;
  const ReadFar read_far;  // from the file, not its memory
  const char* name;
  const std::uint32_t slots;              // jobs
  std::atomic<std::uint64_t> next{0};     // the next chunk to take
  std::atomic<std::uint32_t> written{0};  // chunks written
  std::uint32_t told = 0;                 // chunks written that the workers were told of
  // For each job: one more than the chunk converted in it.
  std::unique_ptr<std::atomic<std::uint32_t>[]> done;
  std::atomic<bool> stop{false};
  std::atomic<int> active;  // workers that have not left
};

}  // namespace

// The jobs in flight and the threads: the reading thread fills jobs, the
// workers convert them, and a writing thread writes them in order, with the
// messages of the reading thread held back to come out in their place.
class BatchConversion::Pipeline : public MessageSink {
 public:
  Pipeline(int jobs, Output& out) : out_(out), memory_(new char[2 * jobs * Job::kMemory]) {
    // The jobs' room in one piece, taken and given back at once.
    jobs_.reserve(2 * jobs);
    for (int i = 0; i < 2 * jobs; ++i) jobs_.emplace_back(memory_.get() + i * Job::kMemory);
    for (Job& job : jobs_) free_.push_back(&job);
    SetMessageSink(this);
    for (int i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
    writer_ = std::thread([this] { Write(); });
  }
  // Writes everything added, and stops the threads.
  ~Pipeline() override {
    Dispatch();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      finishing_ = true;
    }
    converted_.notify_all();
    writer_.join();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    SetMessageSink(nullptr);
  }

  // Room to read the next block of an input into: the block of the job
  // being filled, or of the next one when that one has read a block. What
  // is read there stays until it is handed to AddLines or another block is
  // asked for.
  char* ReadArea() {
    // A job that reads a block starts empty, so that the block's lines fit.
    if (filling_ != nullptr && (filling_->read_used || !filling_->items.empty())) Dispatch();
    Job& job = Filling(0, 0, 0);
    job.read_used = true;
    return job.read;
  }
  // Adds complete lines of the input `name`; false once writing has failed.
  // Lines read into ReadArea() stay where they are.
  bool AddLines(std::string_view lines, std::uint64_t first_line, const char* name) {
    const bool in_read = filling_ != nullptr && filling_->read_used &&
                         lines.data() >= filling_->read &&
                         lines.data() < filling_->read + kIoBlockSize;
    if (in_read) {
      // Its job has room for one block: the block's own lines always fit.
      Job& job = *filling_;
      job.output_bound += lines.size() * 3;
      const std::size_t begin = lines.data() - job.read;
      job.items.push_back({Item::Kind::kLines, begin, lines.size(), name, first_line});
      job.items.back().in_read = true;
      return !stopped();
    }
    Job& job = Filling(lines.size(), lines.size() * 3, 0);
    job.items.push_back({Item::Kind::kLines, Append(job, lines), lines.size(), name, first_line});
    return !stopped();
  }
  // Converts the lines of the file `file` mapped whole, which messages call
  // `name`, once everything before it is written, as ReadMelodies would
  // read them, and writes them; `watch` checks its first melody.
  InputStatus ConvertMapped(std::unique_ptr<MappedFile> file, const char* name,
                            NotationWatch& watch) {
    Dispatch();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      freed_.wait(lock, [this] { return in_flight_.empty(); });
    }
    if (stopped()) return InputStatus::kStopped;
    // The writing thread waits: messages go out in their place from here.
    direct_ = true;
    watch.CheckLines({file->data(), file->size()}, 1);
    const std::size_t slots = jobs_.size();
    Chunks chunks(*file, name, slots, static_cast<int>(workers_.size()));
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      chunks_ = &chunks;
      ++chunks_serial_;
    }
    work_ready_.notify_all();
    InputStatus status = InputStatus::kDone;
    for (std::uint64_t i = 0;; ++i) {
      const std::size_t slot = i % slots;
      chunks.AwaitChunk(static_cast<std::uint32_t>(i));
      Job& job = jobs_[slot];
      if (file->truncated()) {
        // The file has shrunk while it was read.
        Message(0, _("%s: file truncated while it was read"), name);
        status = InputStatus::kUnreadable;
        break;
      }
      WriteJob(job);
      if (stopped()) {
        status = InputStatus::kStopped;
        break;
      }
      const std::size_t end = job.items.back().begin + job.items.back().size;
      job.Clear();
      file->Release(ChunkLooksFrom(i + 1));
      if (end >= file->size()) break;
      chunks.Written(static_cast<std::uint32_t>(i));
    }
    // The workers leave.
    chunks.Stop();
    for (int left; (left = chunks.active.load(std::memory_order_acquire)) != 0;)
      chunks.active.wait(left, std::memory_order_acquire);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      chunks_ = nullptr;
    }
    for (Job& job : jobs_) job.Clear();
    direct_ = false;
    return status;
  }
  // Adds a melody cut to its first characters; false once writing has failed.
  bool AddMelody(std::string_view text) {
    // Two bytes for each character, and the newline.
    Job& job = Filling(text.size(), 2 * text.size() + 3, 0);
    job.items.push_back({Item::Kind::kMelody, Append(job, text), text.size()});
    return !stopped();
  }
  // A message of the reading thread comes out after everything read before
  // it; those of the writing thread go straight out.
  void Take(std::string_view line) override {
    if (std::this_thread::get_id() == writer_.get_id() || direct_) {
      WriteMessageLine(line);
      return;
    }
    Job& job = Filling(0, 0, line.size());
    job.items.push_back({Item::Kind::kMessage, job.messages.size(), line.size()});
    job.messages += line;
  }
  // Writing has failed: what is still in flight is dropped.
  bool stopped() const { return stopped_.load(std::memory_order_relaxed); }

 private:
  // The job being filled, with room for one more item of `input` bytes that
  // may convert to `output` bytes, or for a message of `message` bytes.
  Job& Filling(std::size_t input, std::size_t output, std::size_t message) {
    if (filling_ != nullptr && !filling_->Fits(input, output, message)) Dispatch();
    if (filling_ == nullptr) {
      std::unique_lock<std::mutex> lock(mutex_);
      freed_.wait(lock, [this] { return !free_.empty(); });
      filling_ = free_.back();
      free_.pop_back();
    }
    filling_->output_bound += output;
    return *filling_;
  }
  static std::size_t Append(Job& job, std::string_view text) {
    const std::size_t begin = job.input_used;
    std::copy(text.begin(), text.end(), job.input + begin);
    job.input_used += text.size();
    return begin;
  }
  // Hands the job being filled to the workers.
  void Dispatch() {
    if (filling_ == nullptr) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      in_flight_.push_back(filling_);
      queue_.push_back(filling_);
    }
    filling_ = nullptr;
    work_ready_.notify_one();
  }
  // The workers: each converts the oldest job no other has taken, or takes
  // its part in the conversion of a file mapped whole.
  void Work() {
    std::uint64_t chunks_seen = 0;
    for (;;) {
      Job* job;
      Chunks* chunks = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [&] {
          return stopping_ || !queue_.empty() ||
                 (chunks_ != nullptr && chunks_serial_ != chunks_seen);
        });
        if (chunks_ != nullptr && chunks_serial_ != chunks_seen) {
          chunks = chunks_;
          chunks_seen = chunks_serial_;
        } else if (queue_.empty()) {
          return;
        } else {
          job = queue_.front();
          queue_.pop_front();
        }
      }
      if (chunks != nullptr) {
        ConvertChunks(*chunks);
        chunks->active.fetch_sub(1, std::memory_order_release);
        chunks->active.notify_all();
        continue;
      }
      job->Convert();
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        job->converted = true;
      }
      converted_.notify_all();
    }
  }
  // Converts chunks of a file mapped whole in turn until there are no more.
  void ConvertChunks(Chunks& chunks) {
    const char* const data = chunks.file.data();
    const std::size_t size = chunks.file.size();
    for (std::uint64_t i; chunks.Take(i);) {
      if (ChunkLooksFrom(i) >= size) return;
      const std::size_t slot = i % jobs_.size();
      jobs_[slot].ConvertChunk(data, size, i, chunks.name, chunks.read_far);
      chunks.done[slot].store(static_cast<std::uint32_t>(i + 1), std::memory_order_release);
      chunks.done[slot].notify_one();
    }
  }
  // The writing thread: writes the jobs in order as they are converted.
  void Write() {
    for (;;) {
      Job* job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        converted_.wait(lock, [this] {
          return (!in_flight_.empty() && in_flight_.front()->converted) ||
                 (finishing_ && in_flight_.empty());
        });
        if (in_flight_.empty()) return;
        job = in_flight_.front();
        in_flight_.pop_front();
      }
      if (!stopped()) WriteJob(*job);
      job->Clear();
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(job);
      }
      freed_.notify_one();
    }
  }
  void WriteJob(const Job& job) {
    bool written = true;
    for (const Item& item : job.items) {
      const std::string_view converted(job.output + item.out_begin, item.out_size);
      switch (item.kind) {
        case Item::Kind::kLines: {
          const std::uint64_t first_line = item.first_line != 0 ? item.first_line : next_line_;
          next_line_ = first_line + item.lines;
          written = WriteBlock(converted, job.long_lines.data() + item.long_begin,
                               item.long_end - item.long_begin, item.name, first_line, out_);
          break;
        }
        case Item::Kind::kMelody:
          out_.Write(converted);
          out_.EndLine();
          written = !out_.failed();
          break;
        case Item::Kind::kMessage:
          WriteMessageLine(std::string_view(job.messages).substr(item.begin, item.size));
          break;
      }
      if (!written) {
        stopped_.store(true, std::memory_order_relaxed);
        return;
      }
    }
  }

  // Written by the writing thread only, while it runs, or by the reading
  // thread while it writes a file mapped whole: the output, and the number
  // of the line after the lines written.
  Output& out_;
  std::uint64_t next_line_ = 1;
  std::unique_ptr<char[]> memory_;
  std::vector<Job> jobs_;
  // The reading thread's: the job it fills, and whether it writes.
  Job* filling_ = nullptr;
  bool direct_ = false;
  std::atomic<bool> stopped_{false};
  std::vector<std::thread> workers_;
  std::thread writer_;
  // Shared by the threads.
  std::mutex mutex_;
  std::condition_variable work_ready_, converted_, freed_;
  std::vector<Job*> free_;
  std::deque<Job*> in_flight_;  // oldest first: queued, being converted, or converted
  std::deque<Job*> queue_;      // not yet taken by a worker
  Chunks* chunks_ = nullptr;    // a file mapped whole being converted
  std::uint64_t chunks_serial_ = 0;
  bool finishing_ = false;  // nothing more will be added
  bool stopping_ = false;   // the workers are to return
};

int DefaultJobs() {
  int processors = ProcessorCount();
  if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors, 1, kMaxDefaultJobs);
}

BatchConversion::BatchConversion(int jobs, bool lines, Output& out, bool watch_notation)
    : lines_(lines), watch_notation_(watch_notation), out_(out) {
  if (jobs > 1) pipeline_ = std::make_unique<Pipeline>(jobs, out);
}

BatchConversion::~BatchConversion() = default;

void BatchConversion::Finish() {
  // Messages go straight out again once the threads are stopped.
  pipeline_.reset();
}

bool BatchConversion::failed() const {
  return pipeline_ != nullptr ? pipeline_->stopped() : out_.failed();
}

InputStatus BatchConversion::Convert(const char* path) {
  NotationWatch watch(watch_notation_ ? InputName(path) : nullptr);
  if (pipeline_ != nullptr) {
    Pipeline& pipeline = *pipeline_;
    // Lines are read straight into the jobs' blocks; a whole input is one
    // melody, kept as the window keeps it.
    BlockArea area;
    MappedHandler mapped;
    if (lines_) {
      area = [&pipeline] { return pipeline.ReadArea(); };
      mapped = [&](std::unique_ptr<MappedFile> file, const char* name) {
        return pipeline.ConvertMapped(std::move(file), name, watch);
      };
    }
    return ReadMelodies(
        path, lines_,
        [&](const Melody& melody) {
          watch.Check(melody);
          return pipeline.AddMelody(melody.text);
        },
        [&](std::string_view lines, std::uint64_t first_line,
            const char* name) -> std::optional<std::uint64_t> {
          watch.CheckLines(lines, first_line);
          if (!pipeline.AddLines(lines, first_line, name)) return std::nullopt;
          return CountNewlines(lines);
        },
        area, mapped);
  }
  // One thread: each block converted and written as soon as it is read, or
  // each chunk of a file mapped whole where it is.
  std::vector<LongLine> long_lines;
  MappedHandler mapped;
  if (lines_) {
    mapped = [&](std::unique_ptr<MappedFile> file, const char* name) {
      watch.CheckLines({file->data(), file->size()}, 1);
      if (converted_ == nullptr) converted_.reset(new char[kJobOutput]);
      std::uint64_t line = 1;
      for (std::uint64_t i = 0;; ++i) {
        long_lines.clear();
        const ConvertedChunk chunk = ConvertChunkInto(
            file->data(), file->size(), i, converted_.get(), long_lines, kChunk,
            [&file](std::size_t at, char* out, std::size_t size) { file->Read(at, out, size); });
        if (file->truncated()) {
          Message(0, _("%s: file truncated while it was read"), name);
          return InputStatus::kUnreadable;
        }
        if (!WriteBlock({converted_.get(), chunk.size}, long_lines.data(), long_lines.size(), name,
                        line, out_))
          return InputStatus::kStopped;
        line += chunk.lines;
        file->Release(ChunkLooksFrom(i + 1));
        if (chunk.end >= file->size()) return InputStatus::kDone;
      }
    };
  }
  return ReadMelodies(
      path, lines_,
      [&](const Melody& melody) {
        watch.Check(melody);
        out_.Write(ConvertMelody(melody.text));
        out_.Put('\n');
        out_.EndLine();
        return !out_.failed();
      },
      [&](std::string_view lines, std::uint64_t first_line,
          const char* name) -> std::optional<std::uint64_t> {
        watch.CheckLines(lines, first_line);
        if (converted_ == nullptr) converted_.reset(new char[kJobOutput]);
        long_lines.clear();
        const ConvertedLines converted = ConvertBlock(lines, converted_.get(), long_lines);
        if (!WriteBlock({converted_.get(), converted.size}, long_lines.data(), long_lines.size(),
                        name, first_line, out_))
          return std::nullopt;
        return converted.lines;
      },
      {}, mapped);
}

}  // namespace quavix

namespace quavix {

namespace {

// A line in flight, or a message said while reading among them: where its
// bytes are in its job.
struct SessionItem {
  bool message;
  // The line's kept text, or the message, in the job's input.
  std::size_t text_begin, text_size;
  std::uint64_t length = 0, line = 0;
  // What the line's input is called and converted with.
  const std::pair<const char*, SessionOptions>* input = nullptr;
  // What its conversion said, and its output line.
  std::size_t said_begin = 0, said_size = 0, out_begin = 0, out_size = 0;
};

// Lines converted together by one thread, in buffers kept from one use to
// the next.
struct SessionJob {
  std::vector<SessionItem> items;
  std::string input, said, output;
  bool failed = false;  // a line could not be converted
  bool converted = false;

  void Clear() {
    items.clear();
    input.clear(), said.clear(), output.clear();
    failed = converted = false;
  }
};

// Most lines and bytes read in a job.
constexpr std::size_t kSessionJobLines = 512, kSessionJobBytes = 64 * 1024;

// Keeps the messages of the thread that sets it, in order.
class SaidMessages : public MessageSink {
 public:
  explicit SaidMessages(std::string& said) : said_(said) { SetThreadMessageSink(this); }
  SaidMessages(const SaidMessages&) = delete;
  SaidMessages& operator=(const SaidMessages&) = delete;
  ~SaidMessages() override { SetThreadMessageSink(nullptr); }
  void Take(std::string_view line) override { said_ += line; }

 private:
  std::string& said_;
};

}  // namespace

// The calling thread reads the lines into jobs and writes the converted
// jobs in order; the workers convert them.
class SessionLines::Pipeline : public MessageSink {
 public:
  Pipeline(int jobs, std::size_t keep, const NotationRow& from, const NotationRow& to, Output& out)
      : keep_(keep),
        from_(from),
        to_(to),
        out_(out),
        most_jobs_(2 * static_cast<std::size_t>(jobs)) {
    SetMessageSink(this);
    for (int i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Pipeline() override {
    Finish();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    SetMessageSink(nullptr);
  }

  InputStatus Convert(const char* path, const SessionOptions& options) {
    inputs_.emplace_back(InputName(path), options);
    const auto* const input = &inputs_.back();
    return ReadLongMelodies(path, true, keep_, [&](const Melody& melody) {
      SessionJob& job = Filling();
      job.items.push_back(
          {false, job.input.size(), melody.text.size(), melody.length, melody.line, input});
      job.input += melody.text;
      Added();
      return !stopped_;
    });
  }
  // Writes everything in flight.
  void Finish() {
    Dispatch();
    while (!in_flight_.empty()) WriteOldest();
  }
  bool stopped() const { return stopped_; }
  bool failed() const { return failed_; }

  // A message said while reading comes out among the lines, in its place.
  void Take(std::string_view line) override {
    SessionJob& job = Filling();
    job.items.push_back({true, job.input.size(), line.size()});
    job.input += line;
    Added();
  }

 private:
  // The job being filled, once there is room for it: the oldest is written
  // when there is none.
  SessionJob& Filling() {
    if (filling_ == nullptr) {
      while (in_flight_.size() >= most_jobs_) WriteOldest();
      if (free_.empty()) free_.push_back(std::make_unique<SessionJob>());
      filling_ = std::move(free_.back());
      free_.pop_back();
    }
    return *filling_;
  }
  // An item has been added to the job being filled.
  void Added() {
    if (filling_->items.size() >= kSessionJobLines || filling_->input.size() >= kSessionJobBytes)
      Dispatch();
    // What is converted already goes out without waiting.
    while (!in_flight_.empty() && Converted(*in_flight_.front())) WriteOldest();
  }
  bool Converted(const SessionJob& job) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return job.converted;
  }
  // Hands the job being filled to the workers.
  void Dispatch() {
    if (filling_ == nullptr) return;
    SessionJob* const job = filling_.get();
    in_flight_.push_back(std::move(filling_));
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(job);
    }
    work_ready_.notify_one();
  }
  // Waits until the oldest job is converted, and writes it: what was said
  // of each line, then the line.
  void WriteOldest() {
    std::unique_ptr<SessionJob> job = std::move(in_flight_.front());
    in_flight_.pop_front();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      converted_.wait(lock, [&] { return job->converted; });
    }
    failed_ |= job->failed;
    // The messages go out together, each after the lines before it are
    // written (buffered), and none after the line whose writing failed.
    std::string& said = messages_;
    for (const SessionItem& item : job->items) {
      if (stopped_) break;
      if (item.message) {
        said += std::string_view(job->input).substr(item.text_begin, item.text_size);
        continue;
      }
      said += std::string_view(job->said).substr(item.said_begin, item.said_size);
      out_.Write(std::string_view(job->output).substr(item.out_begin, item.out_size));
      out_.EndLine();
      stopped_ = out_.failed();
      // On a terminal, each line's messages before the next line.
      if (!said.empty() && out_.line_buffered()) WriteMessageLine(said), said.clear();
    }
    if (!said.empty()) WriteMessageLine(said);
    said.clear();
    job->Clear();
    free_.push_back(std::move(job));
  }
  // Converts the lines of `job` and says what each gave, as the line-by-line
  // conversion does.
  void ConvertJob(SessionJob& job) {
    SaidMessages said(job.said);
    for (SessionItem& item : job.items) {
      if (item.message) continue;
      const Melody melody{std::string_view(job.input).substr(item.text_begin, item.text_size),
                          item.length, item.line};
      SessionOptions options = item.input->second;
      options.length = item.length;
      const SessionResult result = RunSession(melody.text, from_, to_, options);
      item.said_begin = job.said.size();
      ReportOutcomes(result.outcomes, item.input->first, melody);
      item.said_size = job.said.size() - item.said_begin;
      item.out_begin = job.output.size();
      if (!result.read || !result.written) {
        // One output line for each input line all the same.
        job.failed = true;
      } else {
        job.output += result.output;
      }
      // A text ends with a line break, its own or one more.
      if (job.output.size() == item.out_begin || job.output.back() != '\n') job.output += '\n';
      item.out_size = job.output.size() - item.out_begin;
    }
  }
  // The workers: each converts the oldest job no other has taken.
  void Work() {
    for (;;) {
      SessionJob* job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        job = queue_.front();
        queue_.pop_front();
      }
      ConvertJob(*job);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        job->converted = true;
      }
      converted_.notify_all();
    }
  }

  const std::size_t keep_;
  const NotationRow& from_;
  const NotationRow& to_;
  Output& out_;
  const std::size_t most_jobs_;
  // The calling thread's: the inputs (which the jobs' lines point to), the
  // job being filled, those in flight, oldest first, and those free.
  std::deque<std::pair<const char*, SessionOptions>> inputs_;
  std::unique_ptr<SessionJob> filling_;
  std::deque<std::unique_ptr<SessionJob>> in_flight_;
  std::vector<std::unique_ptr<SessionJob>> free_;
  std::string messages_;  // those of a job, written together
  bool stopped_ = false;  // writing has failed
  bool failed_ = false;   // a line could not be converted
  // Shared with the workers.
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_ready_, converted_;
  std::deque<SessionJob*> queue_;  // not yet taken by a worker
  bool stopping_ = false;
};

SessionLines::SessionLines(int jobs, std::size_t keep, const NotationRow& from,
                           const NotationRow& to, Output& out)
    : pipeline_(std::make_unique<Pipeline>(jobs, keep, from, to, out)) {}

SessionLines::~SessionLines() = default;

InputStatus SessionLines::Convert(const char* path, const SessionOptions& options) {
  const InputStatus status = pipeline_->Convert(path, options);
  melody_failed_ |= pipeline_->failed();
  return status;
}

void SessionLines::Finish() {
  if (pipeline_ == nullptr) return;
  pipeline_->Finish();
  melody_failed_ |= pipeline_->failed();
  pipeline_.reset();
}

}  // namespace quavix

namespace quavix {

WorkerPool::WorkerPool(int threads) {
  // The signals that end the program go to the calling thread, which
  // removes the temporary file being written.
  StartWithoutSignals([&] { StartThreads(threads); });
}

void WorkerPool::StartThreads(int threads) {
  for (int i = 1; i < threads; ++i) {
    try {
      threads_.emplace_back([this] {
        std::uint64_t seen = 0;
        for (;;) {
          {
            std::unique_lock<std::mutex> lock(mutex_);
            started_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
          }
          DoParts(seen);
        }
      });
    } catch (const std::system_error&) {
      break;  // the threads there are do it
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
  // Parts of at least this many, four for each thread.
  constexpr std::size_t kLeast = 2048;
  const std::size_t parts =
      std::min((threads_.size() + 1) * 4, std::max<std::size_t>(1, count / kLeast));
  if (threads_.empty() || parts < 2) {
    work(0, count);
    return;
  }
  std::uint64_t round;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    work_ = &work;
    count_ = count, parts_ = parts, next_ = 0, done_ = 0;
    round = ++round_;
  }
  started_.notify_all();
  DoParts(round);
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return done_ == parts_; });
  work_ = nullptr;
}

void WorkerPool::DoParts(std::uint64_t round) {
  for (;;) {
    std::size_t part;
    const std::function<void(std::size_t, std::size_t)>* work;
    {
      // A thread late for its round takes nothing of the next one.
      const std::lock_guard<std::mutex> lock(mutex_);
      if (round != round_ || next_ == parts_) return;
      part = next_++;
      work = work_;
    }
    (*work)(count_ * part / parts_, count_ * (part + 1) / parts_);
    bool last;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      last = ++done_ == parts_;
    }
    if (last) finished_.notify_all();
  }
}

}  // namespace quavix
