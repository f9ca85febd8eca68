#include "kitbase/model/ZRMvcModel.h"

#include "kitbase/model/ZRUpdate.h"

#include <algorithm>
#include <iterator>

ZRMvcModel::ZRMvcModel(const ZRMvcModel& other) : m_observers(other.Registered()) {}

ZRMvcModel& ZRMvcModel::operator=(const ZRMvcModel& other) {
    if (this != &other) {
        m_observers = other.Registered();
        m_pPending.reset();
    }
    return *this;
}

std::vector<ZRMvcModel::Observer*> ZRMvcModel::Registered() const {
    std::vector<Observer*> all = m_observers;
    if (m_pPending)
        all.insert(all.end(), m_pPending->begin(), m_pPending->end());
    return all;
}

const std::vector<ZRMvcModel::Observer*>& ZRMvcModel::GetPending() const {
    static const std::vector<Observer*> none;
    return m_pPending ? *m_pPending : none;
}

void ZRMvcModel::AddObserver(Observer* observer) {
    if (!observer)
        return;
    if (m_depth > 0 && !m_pPending)
        m_pPending = std::make_unique<std::vector<Observer*>>();
    std::vector<Observer*>& list = m_depth > 0 ? *m_pPending : m_observers;
    // Most models have a few observers: one allocation for them, not one per doubling.
    if (list.capacity() == 0)
        list.reserve(4);
    list.push_back(observer);
}

void ZRMvcModel::RemoveObserver(Observer* observer) {
    // From the end: a model told of its end is left by its observers from the last one registered,
    // as the walk tells them, so each is found at once instead of after all the others.
    auto last = std::find(m_observers.rbegin(), m_observers.rend(), observer);
    if (last != m_observers.rend()) {
        m_observers.erase(std::next(last).base());
        return;
    }
    if (!m_pPending)
        return;
    auto it = std::find(m_pPending->begin(), m_pPending->end(), observer);
    if (it != m_pPending->end())
        m_pPending->erase(it);
}

void ZRMvcModel::UpdateAllObservers(Observer* sender, Message* message) {
    Tell(sender, message, nullptr);
}

void ZRMvcModel::UpdateObserversWhile(Message* message, const std::function<bool()>& goOn) {
    Tell(nullptr, message, &goOn);
}

void ZRMvcModel::Tell(Observer* sender, Message* message, const std::function<bool()>* goOn) {
    struct Walk {
        ZRMvcModel& model;
        explicit Walk(ZRMvcModel& m) : model(m) { ++model.m_depth; }
        ~Walk() {
            // The pending observers join when the outermost walk ends, by exception too.
            if (--model.m_depth == 0 && model.m_pPending && !model.m_pPending->empty()) {
                model.m_observers.insert(model.m_observers.end(), model.m_pPending->begin(),
                                         model.m_pPending->end());
                model.m_pPending->clear();
            }
        }
    } walk(*this);

    // Downwards by index: an observer may remove itself or later registrations while it is told.
    for (size_t i = m_observers.size(); i-- > 0;) {
        if (i >= m_observers.size())
            continue;
        if (goOn && !(*goOn)())
            return;
        Observer* observer = m_observers[i];
        if (observer != sender)
            observer->OnUpdate(this, message);
    }
}

void ZRMvcModel::Notify(int reason, Observer* sender) {
    ZRUpdate update(static_cast<ZRUpdate::Reasons>(reason));
    UpdateAllObservers(sender, &update);
}
