#pragma once
// A field of a form bounded by the column it goes into (funcoes::LimiteColuna): a line takes no more
// characters than the column's length, and only digits where the column is a whole number (a
// decimal's digits, its comma and point). A field with an input mask or a validator of its own keeps
// them, and only its length is bounded; a field already shorter than its column (the layout's own
// length) stays so.

#include "shell/limites_colunas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace funcoes {

inline void LimitarCampo(QWidget* campo, const LimiteColuna& l)
{
    QLineEdit* e = qobject_cast<QLineEdit*>(campo);
    if (auto* c = qobject_cast<QComboBox*>(campo); c && c->isEditable()) e = c->lineEdit();
    if (!e || !e->inputMask().isEmpty()) return;
    const int antes = e->maxLength();
    switch (l.tipo) {
    case LimiteColuna::Tipo::Texto:
        if (l.tamanho > 0) e->setMaxLength(l.tamanho);
        break;
    case LimiteColuna::Tipo::Inteiro:
        if (l.digitos > 0) e->setMaxLength(l.digitos);
        if (!e->validator())
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(l.digitos > 0 ? QStringLiteral("\\d{0,%1}").arg(l.digitos) : QStringLiteral("\\d*")), e));
        break;
    case LimiteColuna::Tipo::Decimal:
        if (!e->validator()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
        // the digits, the thousands dots and the comma with its decimals
        if (l.digitos > 0) e->setMaxLength(l.digitos + l.digitos / 3 + 1 + l.escala);
        break;
    case LimiteColuna::Tipo::Outro: break;
    }
    if (antes < e->maxLength()) e->setMaxLength(antes);
}

}  // namespace funcoes
