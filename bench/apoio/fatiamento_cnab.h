#pragma once
// The floor of a CNAB return reader, shared by the banking benches: every line split off, taken as
// text and sliced into the fields a reader keeps, each a text of its own (what a reader cannot do
// without).
#include <QByteArray>
#include <QList>
#include <QString>

namespace fatiamento {

// The fields a return reader keeps, as (start, length) from 1: a CNAB 400 detail's number, carteira,
// occurrence, dates, document, value and amounts; a CNAB 240 segment's the same of T and U alike.
struct Fatia {
    int inicio, tamanho;
};

inline const QList<Fatia> &FatiasDaLargura(int largura)
{
    static const QList<Fatia> f400 = {{38, 25}, {63, 17}, {107, 2}, {109, 2}, {111, 6}, {117, 10}, {147, 6}, {153, 13}, {176, 6},
                                      {182, 7}, {215, 13}, {228, 13}, {241, 13}, {254, 13}, {267, 13}, {280, 13}, {295, 6}, {319, 10}};
    static const QList<Fatia> f240 = {{14, 1}, {16, 2}, {18, 15}, {33, 15}, {38, 20}, {48, 15}, {59, 15}, {63, 15}, {74, 8},
                                      {78, 15}, {82, 15}, {106, 25}, {108, 15}, {123, 15}, {138, 8}, {146, 8}, {199, 15}, {214, 10}};
    return largura >= 400 ? f400 : f240;
}

// The count of characters sliced.
inline qint64 Fatiar(const QByteArray &bytes)
{
    qint64 soma = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', i);
        if (fim < 0) fim = bytes.size();
        const QString linha = QString::fromLatin1(bytes.constData() + i, fim - i);
        for (const Fatia &f : FatiasDaLargura(static_cast<int>(linha.size()))) soma += linha.mid(f.inicio - 1, f.tamanho).size();
        i = fim + 1;
    }
    return soma;
}

}  // namespace fatiamento
