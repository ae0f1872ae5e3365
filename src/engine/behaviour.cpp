#include "engine/behaviour.h"

#include <array>
#include <new>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {
namespace detail {
namespace {

// Blocks in steps of kBlockStep bytes up to 1 KiB, at most kMaxFree kept
// per size; bigger behaviours use the heap as they are. The lists are kept
// per thread, so runtimes on different threads never share one.
constexpr std::size_t kClasses = 64, kMaxFree = 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct FreeList {
  FreeBlock* head = nullptr;
  std::size_t count = 0;
};

// A thread's lists hand their blocks back to the heap when the thread ends
// (the window's loading thread reserves blocks for the first scene and then
// ends). A block given back after that, during the program's own end, goes
// straight to the heap: the lists then read as full.
struct ThreadLists {
  std::array<FreeList, kClasses + 1> lists{};
  ~ThreadLists() {
    for (FreeList& list : lists) {
      while (FreeBlock* b = list.head) {
        list.head = b->next;
        ::operator delete(b);
      }
      list.count = kMaxFree;
    }
  }
};

FreeList& listOf(std::size_t cls) {
  thread_local ThreadLists lists;
  return lists.lists[cls];
}

} // namespace

std::size_t blockClass(std::size_t size) { return (size + kBlockStep - 1) / kBlockStep; }

void* takeBlock(std::size_t size) {
  const std::size_t cls = blockClass(size);
  if (cls > kClasses) return ::operator new(size);
  FreeList& list = listOf(cls);
  if (!list.head) return ::operator new(cls* kBlockStep);
  FreeBlock* b = list.head;
  list.head = b->next;
  --list.count;
  return b;
}

void giveBlock(void* block, std::size_t size) noexcept {
  const std::size_t cls = blockClass(size);
  FreeList* list = cls > kClasses ? nullptr : &listOf(cls);
  if (!list || list->count >= kMaxFree) {
    ::operator delete(block);
    return;
  }
  list->head = ::new (block) FreeBlock{list->head};
  ++list->count;
}

void reserveBlocks(std::size_t size, std::size_t count) {
  const std::size_t cls = blockClass(size);
  if (cls > kClasses) return;
  for (std::size_t i = 0; i < count && listOf(cls).count < kMaxFree; ++i)
    giveBlock(::operator new(cls* kBlockStep), size);
}

} // namespace detail

Runtime& Behaviour::rt() const { return object_->runtime(); }

void Behaviour::scheduleCall(void (Behaviour::*op)(), float delay, float period) {
  rt().scheduleCall(*this, op, delay, period);
}

void Behaviour::startSequence(Sequence seq) { rt().startSequence(*this, std::move(seq)); }

} // namespace engine
