#pragma once
// What the cash register needs of the rest of the program: the business clock every "today" of the
// register comes from, the logged-in user, the main window's state and hooks, and the station's
// settings rows. The shell replaces the host when its windows exist; until then the defaults do nothing.

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace UFuncoesCaixa {

// The business clock. The cash-day reopening tool sets a date override (the register's day) instead
// of changing the computer's clock; the closings clear it. Safe to read from any thread.
class RelogioNegocio {
public:
    static QDate Hoje();
    static QDateTime Agora();  // the override's date (when set) with the time of day
    // The date and the time of day Agora() gives, for a caller that needs no QDateTime (a posting
    // reading the clock once): from the system's clock and its time zone's offset, kept for a
    // minute unless the zone changes its offset within it (each local QDateTime asks the system for
    // its zone again).
    struct Momento {
        QDate data;
        QTime hora;
    };
    static Momento AgoraLocal();
    // Tests inject the clock; an empty function gives back the system's.
    static void DefinirFonte(std::function<QDateTime()> fonte);
    static void DefinirDataForcada(const QDate& data);
    static void LimparDataForcada();
    static std::optional<QDate> DataForcada();
};

// The main window and the user-access component, as the cash forms and postings use them.
class HostCaixa {
public:
    virtual ~HostCaixa() = default;
    virtual int UsuarioId() { return 0; }
    virtual QString UsuarioLogin() { return QString(); }
    // The user name that postings store (the status bar's user text, at most 30 characters).
    virtual QString UsuarioNome() { return UsuarioLogin().left(30); }
    // A cash day was reopened (set by the reopening tool, cleared by the closings).
    virtual bool Reabriu() { return false; }
    virtual void DefinirReabriu(bool reabriu) {}
    virtual int RamoAtividade() { return 1; }
    virtual void AtualizarBarraStatus(const QString& texto) {}
    // The main window's user panel ("Usuário: ... Caixa: ... Turno: ..."), rewritten by the opening
    // with the shift it opens; by default the status text above.
    virtual void AtualizarUsuarioCaixa(const QString& texto) { AtualizarBarraStatus(texto); }
    // The sale screen, closed with the register (the cash forms close their own windows).
    virtual void FecharTelaVendas() {}
    // The export timer of the main window.
    virtual void LigarExportacaoDados() {}
};

HostCaixa& Host();
void DefinirHost(HostCaixa* host);  // nullptr: the do-nothing host

// One row of a station's settings table, read fresh ("select * from <table> where estacao = :e").
class LinhaParametros {
public:
    LinhaParametros() = default;
    static LinhaParametros Ler(const QString& tabela, QSqlDatabase db);
    // The row of the given station; a table that does not exist (a station set up by an older
    // release) reads as no row, so the callers' defaults hold.
    static LinhaParametros Ler(const QString& tabela, QSqlDatabase db, int estacao);
    bool Existe() const { return existe_; }
    // The row has the column with a value (not null).
    bool Tem(const QString& coluna) const { return !Valor(coluna).isNull(); }
    QVariant Valor(const QString& coluna) const;
    QString Texto(const QString& coluna) const;
    bool Logico(const QString& coluna) const;  // BOOLEAN, 'S'/'N' or 1/0
    int Inteiro(const QString& coluna) const;
    // The default when the column is missing, null or not a whole number.
    int Inteiro(const QString& coluna, int padrao) const;
    void Definir(const QString& coluna, const QVariant& valor);

private:
    static LinhaParametros lerLinha(const QString& tabela, QSqlDatabase db, int estacao);
    bool existe_ = false;
    std::vector<std::pair<QString, QVariant>> valores_;
};

// The amount of a NUMERIC value as the driver hands it over (text); null is zero.
Currency Moeda(const QVariant& valor);

// The line rounding mode of a station's general movement settings (modo_arredondamento), trimmed
// and in upper case: 'A' rounding by the ABNT rule, 'T' truncation. A station that never chose one
// rounds by the ABNT rule (the rule of every amount), so its line totals still follow quantity and price.
QString ModoArredondamentoEstacao(const LinhaParametros& geraisMovimento);

}  // namespace UFuncoesCaixa
