// NoteInbox: the notes the game made since they were last taken, for presentation components
// (callouts, shake, bursts) that answer them in their frame update. The engine keeps its
// listeners for good, so this one goes quiet once its owner is gone.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/engine.h"

namespace tr {

class NoteInbox {
 public:
  void listen(Engine& engine) {
    notes_ = std::make_shared<std::vector<std::string>>();
    engine.listen_to_notes([weak = std::weak_ptr(notes_)](const std::string& note) {
      if (auto notes = weak.lock()) notes->push_back(note);
    });
  }
  std::vector<std::string> take() {
    return notes_ ? std::exchange(*notes_, {}) : std::vector<std::string>{};
  }

 private:
  std::shared_ptr<std::vector<std::string>> notes_;
};

}  // namespace tr
