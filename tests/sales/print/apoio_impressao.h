/*
 * Gives the print tests a fixed station and clock, printers that exist only in memory, and short
 * helpers that write the rows a print reads. A test usually holds an `Impressoras` while it
 * prints, saves settings with `ajustesEstacao`, then calls `produto`, `novaVenda` and `item` in
 * that order, because an item copies its name and unit from the product row. All of these helpers
 * share the one connection of `conexao()`. `imprimirPelaFerramenta` goes another way: it runs the
 * real program in its own process, which sees the database rows but none of the in-memory
 * fixtures.
 */
#pragma once
// Fixture pieces of the sale print tests: the station, the clock, the printers with the capture
// sink, settings built by hand, and inserts of sales, items and products.

#include "cash/contexto_caixa.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "sales/print/dados_venda.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "support/venda/processo_venda.h"
#include "support/testdb.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace printtest {

inline QString s(const char* t) { return QString::fromUtf8(t); }
// `novaVenda` writes this same day as a literal, so both must change together.
inline const QDate kHoje(2026, 3, 10);
inline const QDateTime kAgora(kHoje, QTime(14, 30, 5));

inline QSqlDatabase conexao()
{
    // Opened at the first call and reused afterwards. A Qt connection belongs to the thread that
    // opened it, so code in other threads has to open its own.
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("impressao_teste"));
    return db;
}

inline void sql(const QString& t, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(t, p, conexao()); }
inline QVariant valor(const QString& t, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(t, p, conexao()); }

// The store and settings of a print, built by hand.
inline UFuncoesVendas::AjustesImpressao ajustes(std::initializer_list<std::pair<const char*, const char*>> venda = {})
{
    UFuncoesVendas::AjustesImpressao a;
    a.empresa = {s("MERCADO BOA VISTA"), s("Rua das Flores"), s("120"), s("(11) 3333-4444"), s("12.345.678/0001-90")};
    a.venda.Definir(s("impressora"), s("04 - Generica"));
    a.venda.Definir(s("porta"), s("01 - Normal"));
    a.venda.Definir(s("numero_vias"), 1);
    // Applied last, so a test's value replaces the defaults above.
    for (auto [c, v] : venda) a.venda.Definir(s(c), s(v));
    return a;
}

inline UFuncoesVendas::Registro linha(std::initializer_list<std::pair<const char*, const char*>> v)
{
    UFuncoesVendas::Registro r;
    for (auto [c, x] : v) r.Definir(s(c), s(x));
    return r;
}

// Printers "Recibo" (start-up), "Balcao", "Cozinha", "Bar" and the capture of every job.
struct Impressoras {
    platform::FixedPrinterProvider provedor{{s("Recibo"), s("Balcao"), s("Cozinha"), s("Bar")}, s("Recibo")};
    platform::CaptureSink captura;
    Impressoras()
    {
        // The provider is passed by address, so this object must outlive the printing; the
        // destructor unsets it to leave no dangling pointer behind.
        platform::Printers::setProvider(&provedor);
        funcoes::vImpressoraPadrao = s("Recibo");
    }
    ~Impressoras() { platform::Printers::setProvider(nullptr); }
};

// The writes joined (one document's bytes).
inline QByteArray bytes(const UFuncoesCaixa::Escritas& e)
{
    QByteArray b;
    for (const QByteArray& w : e) b += w;
    return b;
}

// A line as printed (Latin-1, CR LF).
inline QByteArray ln(const QString& t) { return t.toLatin1() + "\r\n"; }

// Looks for a whole write equal to `w`, not for a part of one.
inline bool tem(const UFuncoesCaixa::Escritas& e, const QByteArray& w)
{
    return std::find(e.begin(), e.end(), w) != e.end();
}

struct Ambiente : ::testing::Environment {
    void SetUp() override
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return kAgora; });
    }
};

// Column names go into the statement text while values are bound as :v0, :v1 and so on. Do not
// pass `emissao`, `hora` or `estacao`: they are already in the list, and PostgreSQL refuses a
// column named twice.
inline int novaVenda(std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    QStringList nomes{s("emissao"), s("hora"), s("estacao")}, valores{s("'2026-03-10'"), s("'14:00:00'"), s("1")};
    funcoes::Parametros p;
    int i = 0;
    for (auto [c, v] : colunas) {
        nomes << s(c);
        valores << s(":v%1").arg(i);
        // The increment belongs here, after the placeholder of the same index was added to
        // `valores`.
        p.emplace_back(s(":v%1").arg(i++), s(v));
    }
    return valor(s("INSERT INTO vendas1 (%1) VALUES (%2) RETURNING numero").arg(nomes.join(u','), valores.join(u',')), p).toInt();
}

// The unit price is fixed at 10, so a quantity of "2" totals 20. The row comes from a SELECT on
// the product: an unknown code inserts nothing and raises no error.
inline void item(int venda, qint64 produto, const char* qtd)
{
    sql(s("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, num_item) "
          "SELECT :n, codigo, nome, un, 10, CAST(:q AS NUMERIC), 10 * CAST(:q2 AS NUMERIC), 1 FROM produtos WHERE codigo = :c"),
        {{s(":n"), venda}, {s(":q"), s(qtd)}, {s(":q2"), s(qtd)}, {s(":c"), produto}});
}

// Updates the product when the code exists, so tests can reuse codes and reruns start from the
// same data. Department 0 is stored as NULL.
inline void produto(qint64 codigo, const char* nome, bool novaChamada, int departamento = 0, bool ativo = true)
{
    sql(s("INSERT INTO produtos (codigo, nome, un, ativo, nova_chamada, codigo_departamento) VALUES (:c, :n, 'UN', :a, :nc, "
          ":d) ON CONFLICT (codigo) DO UPDATE SET nome = EXCLUDED.nome, ativo = EXCLUDED.ativo, nova_chamada = "
          "EXCLUDED.nova_chamada, codigo_departamento = EXCLUDED.codigo_departamento"),
        {{s(":c"), codigo}, {s(":n"), s(nome)}, {s(":a"), ativo}, {s(":nc"), novaChamada},
         {s(":d"), departamento ? QVariant(departamento) : QVariant(QMetaType(QMetaType::Int))}});
}

// The station's sale settings row with these values.
inline void ajustesEstacao(std::initializer_list<std::pair<const char*, const char*>> v)
{
    // Recreating the row puts every setting not listed back to its column default, so nothing
    // leaks from an earlier test.
    sql(s("DELETE FROM parametros_venda WHERE estacao = 1; INSERT INTO parametros_venda (estacao) VALUES (1)"));
    for (auto [c, x] : v) {
        // The name is pasted into the SQL below, so it must be a plain identifier. A failure
        // leaves this helper only; the calling test goes on.
        ASSERT_TRUE(funcoes::IdentificadorValido(s(c)));
        sql(s("UPDATE parametros_venda SET %1 = :v WHERE estacao = 1").arg(s(c)), {{s(":v"), s(x)}});
    }
}

// qvr-venda --imprimir of a sale into `pasta` (a program of its own on the test database); its exit code.
inline int imprimirPelaFerramenta(int numero, const QString& pasta, QString* erro = nullptr)
{
    // An empty folder for data and settings keeps the machine's own configuration out of the run;
    // it is removed on return.
    QTemporaryDir dados;
    const qvrtest::DbParams& p = qvrtest::testDb();
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(s("ESTACAO"), s("1"));
    env.insert(s("QVR_DATA_DIR"), dados.path());
    env.insert(s("QVR_SETTINGS_DIR"), dados.path());
    env.insert(s("PGPASSWORD"), p.password);
    proc.setProcessEnvironment(env);
    proc.start(qEnvironmentVariable("QVR_VENDA"), QStringList{s("-ip"), p.host, s("-pt"), QString::number(p.port), s("-ub"),
                                                               p.user, s("-bd"), p.database, s("--imprimir"),
                                                               QString::number(numero), pasta} +
                                                       qvrtest::UsuarioQvrVenda());
    // Sent through standard input, then closed so that the program sees the end of its input.
    proc.write(qvrtest::SenhaQvrVenda());
    proc.closeWriteChannel();
    // A program that fails to start or takes over 60 seconds gives -1, and `erro` is left
    // untouched.
    if (!proc.waitForFinished(60000)) return -1;
    if (erro) *erro = QString::fromUtf8(proc.readAllStandardError());
    return proc.exitCode();
}

}  // namespace printtest
