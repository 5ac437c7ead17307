#pragma once

// Helpers for tests of code tables written as tables of cases.

#include "support/imprime_qstring.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>


// One row of a code table: the value, its code text, and whether writing the value gives this code
// (false for the earlier rows of a value that stands in several rows: the last row is written).
template <typename E>
struct Linha {
    E valor;
    const char* codigo;
    bool escrita = true;
};

// Checks a ToStr / StrTo pair against its rows, in table order:
//  - value to code for every written row;
//  - code to value (ok true) for every row, as written and in lower and upper case;
//  - a code with a leading or trailing space matches nothing (no trimming);
//  - a text in no row gives `desconhecido` (the first row's value) with ok false.
template <typename E>
void verificarTabela(QString (*toStr)(E), E (*strTo)(bool&, const QString&), E desconhecido,
                     std::initializer_list<Linha<E>> linhas)
{
    ASSERT_GT(linhas.size(), 0u);
    EXPECT_EQ(static_cast<int>(linhas.begin()->valor), static_cast<int>(desconhecido))
        << "the first row gives the value of an unknown text";
    for (const Linha<E>& l : linhas) {
        const QString codigo = QString::fromUtf8(l.codigo);
        SCOPED_TRACE(testing::Message() << "row " << static_cast<int>(l.valor) << " \"" << l.codigo << '"');
        if (l.escrita) {
            EXPECT_EQ(toStr(l.valor), codigo);
        }
        for (const QString& texto : {codigo, codigo.toLower(), codigo.toUpper()}) {
            bool ok = false;
            EXPECT_EQ(static_cast<int>(strTo(ok, texto)), static_cast<int>(l.valor)) << texto.toStdString();
            EXPECT_TRUE(ok) << texto.toStdString();
        }
        for (const QString& texto : {u' ' + codigo, codigo + u' '}) {
            bool ok = true;
            EXPECT_EQ(static_cast<int>(strTo(ok, texto)), static_cast<int>(desconhecido)) << '"' << texto.toStdString() << '"';
            EXPECT_FALSE(ok) << '"' << texto.toStdString() << '"';
        }
    }
    bool ok = true;
    EXPECT_EQ(static_cast<int>(strTo(ok, QStringLiteral("#desconhecido#"))), static_cast<int>(desconhecido));
    EXPECT_FALSE(ok);
}
