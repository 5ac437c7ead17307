#pragma once
// The slip settings and the rows that hold them: the settings columns read from and written to a
// slip row, the station's defaults, and the row sources the settings dialog edits (kept in memory
// for the slip creation until its run; the sale screen's work table; a posted sale's slip rows,
// read only). The headless dialog refuses a confirmation without an account.

#include "finance/slips/montador_boleto.h"
#include "shell/funcoes_sql.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace Boletos {

// The settings columns of a slip row, in the order ParametrosAjustes binds them.
const QString& ColunasAjustes();
// ":a0" … for the columns above, and their values.
const QString& MarcadoresAjustes();
funcoes::Parametros ParametrosAjustes(const AjustesBoleto& a);

// The settings of a record holding the columns (missing ones keep the defaults).
AjustesBoleto AjustesDoRegistro(const QSqlRecord& r);
// The station's defaults (parametros_boleto): no account, no place of payment, modality "01".
AjustesBoleto PadroesDaEstacao(QSqlDatabase db, int estacao);
// The account's place-of-payment text (empty when it has none).
QString LocalPagamentoDaConta(QSqlDatabase db, int conta);

// Where the dialog's settings live.
class FonteAjustesBoleto {
public:
    virtual ~FonteAjustesBoleto() = default;
    // The row shown; none when the source has no row yet.
    virtual std::optional<AjustesBoleto> Atual() = 0;
    // Inserts the row when there is none, else updates it.
    virtual void Gravar(const AjustesBoleto& a) = 0;
    virtual bool SomenteLeitura() const { return false; }
};

// Settings kept in memory: the slip creation writes them with its slips, in its own transaction.
class FonteAjustesMemoria : public FonteAjustesBoleto {
public:
    std::optional<AjustesBoleto> Atual() override { return m_ajustes; }
    void Gravar(const AjustesBoleto& a) override { m_ajustes = a; }
    void Limpar() { m_ajustes.reset(); }

private:
    std::optional<AjustesBoleto> m_ajustes;
};

// The first row of a table of slip rows: the sale screen's work table of a station, or (read only)
// the slip rows of a posted sale.
class FonteAjustesTabela : public FonteAjustesBoleto {
public:
    static FonteAjustesTabela TrabalhoDaVenda(QSqlDatabase db, int estacao);
    static FonteAjustesTabela BoletosDaVenda(QSqlDatabase db, int numeroVenda);
    std::optional<AjustesBoleto> Atual() override;
    void Gravar(const AjustesBoleto& a) override;
    bool SomenteLeitura() const override { return m_numeroVenda > 0; }
    const QString& Tabela() const { return m_tabela; }

private:
    FonteAjustesTabela(QSqlDatabase db, QString tabela, int numeroVenda)
        : m_db(db), m_tabela(std::move(tabela)), m_numeroVenda(numeroVenda) {}
    QSqlDatabase m_db;
    QString m_tabela;
    int m_numeroVenda = 0;
};

// The settings dialog without its window.
class ConfiguracaoBoleto {
public:
    ConfiguracaoBoleto(QSqlDatabase db, int estacao, FonteAjustesBoleto& fonte);
    // The fields shown: the source's row, or the station's defaults when it has none.
    AjustesBoleto ajustes;
    void Mostrar();
    // The account chosen: its place-of-payment text, when it has one, replaces the one typed.
    void ContaEscolhida(int conta);
    // Writes the fields into the source; the refusal's text (nothing written), or empty.
    QString Confirmar();
    bool SomenteLeitura() const { return m_fonte.SomenteLeitura(); }

private:
    QSqlDatabase m_db;
    int m_estacao;
    FonteAjustesBoleto& m_fonte;
};

}  // namespace Boletos
