#pragma once
// Expressions of the report items: terms joined by "+" — 'text' or "text", numbers, field names,
// Param.name (any case) and the report values Report.DateShort, TimeShort, DateLong, TimeLong,
// CurrentPage and TotalPages. Compiled when the item is declared; an unknown name is an error then.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class Relatorio;

struct Avaliacao {
    std::function<QVariant(const QString&)> campo;
    const Relatorio* relatorio = nullptr;
    int pagina = 0;
    int totalPaginas = 0;
    QDateTime agora;
};

struct Expressao {
    enum class Tipo { Literal, Campo, Parametro, Valor };
    struct Termo {
        Tipo tipo;
        QString nome;     // field, parameter or report value (upper case for the last two)
        QVariant literal;
    };
    std::vector<Termo> termos;
    bool usaTotalPaginas = false;

    // temCampo answers whether a field name exists for the item's band. Throws ErroRelatorio.
    static std::shared_ptr<const Expressao> compilar(const QString& texto,
                                                     const std::function<bool(const QString&)>& temCampo,
                                                     const Relatorio& relatorio);
    // A single term gives its own value (so masks apply to numbers and dates); more terms join as text.
    QVariant avaliar(const Avaliacao& a) const;
};

// The text a value prints as without a mask.
QString textoDe(const QVariant& v);

}  // namespace report
