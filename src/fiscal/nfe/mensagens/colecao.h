#pragma once

// What the message classes share: the owning list of an answer's repeated groups, and the field
// readings of their readers.

#include "fiscal/framework/leitor.h"
#include "platform/datetime.h"

#include <memory>
#include <vector>

// An owning list of T, indexed from 0; New appends an item with its defaults.
template <class T>
class TColecaoMensagem {
public:
    T &New()
    {
        FItens.push_back(std::make_unique<T>());
        return *FItens.back();
    }
    T &Add() { return New(); }
    int Count() const { return static_cast<int>(FItens.size()); }
    T &operator[](int i) { return *FItens.at(static_cast<size_t>(i)); }
    const T &operator[](int i) const { return *FItens.at(static_cast<size_t>(i)); }
    void SetItem(int i, const T &AItem) { *FItens.at(static_cast<size_t>(i)) = AItem; }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<T>> FItens;
};

namespace leitura {

inline QString texto(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcStr, tag).toString();
}

inline int inteiro(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcInt, tag).toInt();
}

inline TDateTime dataHora(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcDatHor, tag).value<TDateTime>();
}

inline TDateTime data(TLeitor &l, const QString &tag)
{
    return l.rCampo(tcDat, tag).value<TDateTime>();
}

} // namespace leitura
