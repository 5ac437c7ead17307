#include "shell/identificadores.h"

#include "platform/validador.h"
#include "shell/funcoes_texto.h"

#include <QRegularExpression>

namespace funcoes {

namespace {

QString semPontuacao(const QString& v) { return RetirarCaracteres(v.trimmed(), QStringLiteral(".-/ "), false); }

bool soDigitos(const QString& v)
{
    for (const QChar c : v)
        if (!c.isDigit() || c.unicode() > 0x7f) return false;
    return !v.isEmpty();
}

QString documento(Identificador tipo, const QString& valor)
{
    const QString d = semPontuacao(valor);
    if (!soDigitos(d)) return QStringLiteral("só pode ter números (e a pontuação . - /).");
    const bool cpf = tipo == Identificador::CPF || (tipo == Identificador::CPFouCNPJ && d.size() == 11);
    const bool cnpj = tipo == Identificador::CNPJ || (tipo == Identificador::CPFouCNPJ && d.size() == 14);
    if (cpf) {
        if (d.size() != 11) return QStringLiteral("o CPF tem 11 dígitos (foram informados %1).").arg(d.size());
        return ValidaCPF(d) ? QString() : QStringLiteral("os dígitos verificadores do CPF não conferem.");
    }
    if (cnpj) {
        if (d.size() != 14) return QStringLiteral("o CNPJ tem 14 dígitos (foram informados %1).").arg(d.size());
        return ValidaCNPJ(d) ? QString() : QStringLiteral("os dígitos verificadores do CNPJ não conferem.");
    }
    return QStringLiteral("um CPF tem 11 dígitos e um CNPJ 14 (foram informados %1).").arg(d.size());
}

}  // namespace

QString ErroIdentificador(Identificador tipo, const QString& valor, const QString& uf)
{
    switch (tipo) {
    case Identificador::CPF:
    case Identificador::CNPJ:
    case Identificador::CPFouCNPJ: return documento(tipo, valor);
    case Identificador::RENAVAM: {
        const QString v = valor.trimmed();
        if (!soDigitos(v)) return QStringLiteral("o RENAVAM só tem números.");
        if (v.size() < 9 || v.size() > 11) return QStringLiteral("o RENAVAM tem de 9 a 11 dígitos (foram informados %1).").arg(v.size());
        return QString();
    }
    case Identificador::Placa: {
        static const QRegularExpression placa(QStringLiteral("^[A-Z]{3}[0-9][A-Z0-9][0-9]{2}$"));
        const QString v = valor.trimmed().toUpper().remove(u'-');
        return placa.match(v).hasMatch()
                   ? QString()
                   : QStringLiteral("a placa tem três letras e quatro caracteres (AAA9999 ou AAA9A99).");
    }
    case Identificador::IE: return VIRaValidador::ValidarIE(valor.trimmed(), uf.trimmed());
    }
    return QString();
}

}  // namespace funcoes
