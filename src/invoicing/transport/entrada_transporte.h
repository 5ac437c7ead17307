#pragma once
// What the CT-e and MDF-e entry desks share: the checks before "Salvar e Gerar" as data (message,
// field and tab), the three buttons' states, and the entry's life over its row: "Novo" (the row
// stored at once; its number the lowest one a "Novo" left holding nothing, else drawn by the table's
// sequence), the management desk's double-click,
// "Alterar" (a generated row reopened through the desk, a transmitted one refused), "Salvar e
// Gerar" (no second generation until "Alterar") and closing (a row being entered stays "Em
// Digitação").

#include "invoicing/transport/gerencia_transporte.h"

#include <QSqlDatabase>
#include <QString>

#include <QDate>
#include <QStringList>

#include <exception>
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

// The refusal of `acao` ("alterá-lo", "transmiti-lo") on a row another station's entry holds.
QString EmUsoNaEmissao(const Descritor& d, int numero, const QString& acao);

// What the clerk reads of a list's row whose commit's answer was lost, the connection not made again.
QString MensagemListaIncerta(const std::exception& e);

class EstadoEntrada {
public:
    // `listas`: the tables of the document's lists (their rows refer to its number)
    EstadoEntrada(QSqlDatabase db, const Descritor& d, QStringList listas) : m_db(db), m_d(d), m_listas(std::move(listas)) {}
    ~EstadoEntrada();
    EstadoEntrada(const EstadoEntrada&) = delete;
    EstadoEntrada& operator=(const EstadoEntrada&) = delete;

    // "Novo": the row to enter, editing it. A number whose row holds nothing (a "Novo" closed, or
    // refused by the checks, before anything was typed, listed, generated or sent: it never reached a
    // document) is taken again, the lowest first, dated `hoje`; else `inserir` stores a new row and
    // gives the number the sequence drew. While an entry has its row, a session lock on the number
    // keeps every other station's "Novo" off it. The number.
    int Novo(const QDate& hoje, const std::function<int()>& inserir);
    // An existing row, not in editing; "Alterar" enabled unless it was sent.
    bool Abrir(int numero);
    // "Alterar": the refusal's message, empty when editing; refused while another station's entry
    // holds the row.
    QString Alterar(const std::function<ResultadoTransporte(int)>& reabrir);
    // "Salvar e Gerar": `falha` (the first failing check) or `gerar`; after a generation "Salvar e
    // Gerar" stays disabled until "Alterar".
    ResultadoTransporte SalvarEGerar(const std::function<std::optional<ValidacaoEntrada>()>& falha,
                                     const std::function<ResultadoTransporte(int)>& gerar);
    // Closing: a row being entered stays "Em Digitação" (a generated one is left as it is).
    void Fechar();

    int Numero() const { return m_numero; }
    bool Editando() const { return m_editando; }
    // The row opened is held by another station's entry (it may be typing into it).
    bool EmOutraEstacao() const { return m_outraEstacao; }
    const BotoesEntrada& Botoes() const { return m_botoes; }

private:
    QString Sigla() const { return QString::fromUtf8(m_d.sigla); }
    // The row of `numero` claimed for this entry (false: another station has it), and let go.
    bool Reter(int numero);
    void Soltar();
    int Reaproveitado(const QDate& hoje);

    QSqlDatabase m_db;
    const Descritor& m_d;
    QStringList m_listas;
    int m_retido = 0;
    int m_numero = 0;
    bool m_editando = false;
    bool m_outraEstacao = false;
    BotoesEntrada m_botoes;
};

}  // namespace transportdesk
