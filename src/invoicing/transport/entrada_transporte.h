#pragma once
// What the CT-e and MDF-e entry desks share: the checks before "Salvar e Gerar" as data (message,
// field and tab), the three buttons' states, and the entry's life over its row: "Novo" (the row
// stored at once, its number drawn by the table's sequence), the management desk's double-click,
// "Alterar" (a generated row reopened through the desk, a transmitted one refused), "Salvar e
// Gerar" (no second generation until "Alterar") and closing (a row being entered stays "Em
// Digitação").

#include "invoicing/transport/gerencia_transporte.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace transportdesk {

// One check of the entry before the generation: the first failing one is shown, its tab selected
// and its field focused.
struct ValidacaoEntrada {
    const char* campo;  // the field's name in the window
    const char* aba;    // its tab
    QString mensagem;
};

struct BotoesEntrada {
    bool novo = true, alterar = false, salvar = false;
};

class EstadoEntrada {
public:
    EstadoEntrada(QSqlDatabase db, const Descritor& d) : m_db(db), m_d(d) {}

    // After "Novo" inserted the row: editing it.
    void Novo(int numero);
    // An existing row, not in editing; "Alterar" enabled unless it was sent.
    bool Abrir(int numero);
    // "Alterar": the refusal's message, empty when editing.
    QString Alterar(const std::function<ResultadoTransporte(int)>& reabrir);
    // "Salvar e Gerar": `falha` (the first failing check) or `gerar`; after a generation "Salvar e
    // Gerar" stays disabled until "Alterar".
    ResultadoTransporte SalvarEGerar(const std::function<std::optional<ValidacaoEntrada>()>& falha,
                                     const std::function<ResultadoTransporte(int)>& gerar);
    // Closing: a row being entered stays "Em Digitação" (a generated one is left as it is).
    void Fechar();

    int Numero() const { return m_numero; }
    bool Editando() const { return m_editando; }
    const BotoesEntrada& Botoes() const { return m_botoes; }

private:
    QString Sigla() const { return QString::fromUtf8(m_d.sigla); }

    QSqlDatabase m_db;
    const Descritor& m_d;
    int m_numero = 0;
    bool m_editando = false;
    BotoesEntrada m_botoes;
};

}  // namespace transportdesk
