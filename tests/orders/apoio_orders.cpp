/*
 * Opens, fills and reads the order tests' database, and types into their windows by keys.
 * PrepararPrograma must come first, because Banco() only looks the connection up by name and the
 * SQL helpers use it by default. PrepararBase then puts the rows back to a fixed start and ends
 * with Ajustes, which a test may call again to change one station.
 */
#include "orders/apoio_orders.h"

#include "products/estoque.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace qvrtest::orders {

QSqlDatabase Banco() { return QSqlDatabase::database(QStringLiteral("orders")); }
QString Texto(const QString& sql, QSqlDatabase db) { return funcoes::ValorSQL(sql, {}, db).toString(); }
int Contar(const QString& sql, QSqlDatabase db) { return funcoes::ValorSQL(sql, {}, db).toInt(); }
void Executar(const QString& sql, QSqlDatabase db) { funcoes::ExecuteSQL(sql, db); }

void PrepararPrograma()
{
    // The connection's own existence marks the work as done, so a fixture can call this in its
    // SetUp for each test.
    if (QSqlDatabase::contains(QStringLiteral("orders"))) return;
    funcoes::vParametrosEstacao = QStringLiteral("1");
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("orders"));
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    // installation tables the migration made: their columns change as their owner
    qvrtest::comoAdministrador(
        QStringLiteral("ALTER TABLE parametros_orcamento ADD COLUMN IF NOT EXISTS retirar_estoque BOOLEAN,"
                       " ADD COLUMN IF NOT EXISTS qtd_dias_validade_precos INTEGER;"
                       "ALTER TABLE parametros_gerais_movimento ADD COLUMN IF NOT EXISTS modo_arredondamento VARCHAR(1),"
                       " ADD COLUMN IF NOT EXISTS trabalhar_comprimento_vendas_orcamentos BOOLEAN"),
        db);
}

void PrepararBase()
{
    // the audit copy only takes rows from the stations: emptied as the administrator
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), Banco());
    // Detail rows go before their headers and documents before the registries, so nothing is left
    // pointing at a deleted row. The last INSERT covers one settings table; parametros_venda and
    // parametros_orcamento stay empty until the Ajustes calls below.
    Executar(QStringLiteral(
        "DELETE FROM orcamentos2_kit; DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1;"
        "DELETE FROM condicional2; DELETE FROM condicional1; DELETE FROM produtos_kit; DELETE FROM produtos_estoque;"
        "DELETE FROM vendas2; DELETE FROM vendas6; DELETE FROM vendas1;"
        "DELETE FROM servicos; DELETE FROM produtos; DELETE FROM receber; DELETE FROM clientes; DELETE FROM vendedores;"
        "DELETE FROM parametros_venda; DELETE FROM parametros_orcamento; DELETE FROM parametros_gerais_movimento;"
        "INSERT INTO produtos (codigo, nome, un, estoque, ativo, tipo, referencia1) VALUES"
        " (101, 'CAFE', 'UN', 100, true, 'P', 'REF-CAFE'), (102, 'ACUCAR', 'KG', 50, true, 'P', 'REF-ACU'),"
        " (201, 'KIT A', 'UN', 10, true, 'K', NULL), (202, 'KIT B', 'UN', 10, true, 'K', NULL);"
        "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, nome_produto_kit, qtd, custo) VALUES"
        " (201, 101, 'CAFE', 2, 3), (201, 102, 'ACUCAR', 1, 4), (202, 102, 'ACUCAR', 3, 4);"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (1, 'ANA', 'F', true);"
        "INSERT INTO vendedores (codigo, nome) VALUES (1, 'JOAO');"
        "INSERT INTO servicos (codigo, nome, valor, custo, aliquota) VALUES (1, 'INSTALACAO', 30, 10, 'II');"
        "INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento, trabalhar_comprimento_vendas_orcamentos)"
        " VALUES (1, 'A', true), (2, 'A', true)"));
    Ajustes(1, false, true, false);
    Ajustes(2, false, true, false);
}

void Ajustes(int estacao, bool retirar, bool baixar, bool kits)
{
    const auto b = [](bool x) { return x ? QStringLiteral("true") : QStringLiteral("false"); };
    // Deleting before inserting keeps one row per station however often this is called. The first
    // arg fills each %1; the other three fill %2 to %4, with retirar last, unlike the parameter
    // order. Ajustes(1, false, true, false) writes (1, true, false) for sales and (1, false, 15)
    // for quotes.
    Executar(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = %1; DELETE FROM parametros_orcamento WHERE "
                            "estacao = %1; INSERT INTO parametros_venda (estacao, baixar_estoque, controlar_kits) VALUES "
                            "(%1, %2, %3); INSERT INTO parametros_orcamento (estacao, retirar_estoque, "
                            "qtd_dias_validade_precos) VALUES (%1, %4, 15)")
                 .arg(estacao)
                 .arg(b(baixar), b(kits), b(retirar)));
}

QString Estoques(QSqlDatabase db)
{
    // Right after PrepararBase this reads "101:100.00 102:50.00 201:10.00 202:10.00". A NULL stock
    // shows as 0.00.
    return Texto(QStringLiteral("SELECT string_agg(codigo || ':' || COALESCE(estoque, 0)::numeric(14,2)::text, ' ' ORDER "
                                "BY codigo) FROM produtos"),
                 db);
}

void Capturar(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty() || !w) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

bool LinhaDigitada(QWidget* janela, const QString& texto)
{
    QTest::keyClick(janela, Qt::Key_F2);
    // The cell editor is found by focus, not by name, so the window must be shown and able to take
    // focus before this is called.
    QWidget* editor = QApplication::focusWidget();
    if (!editor) return false;
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

void Escrever(QLineEdit* e, const QString& t)
{
    e->setFocus();
    // Typing over the selection replaces the old text. With an empty t no key is typed, so the old
    // text stays.
    e->selectAll();
    QTest::keyClicks(e, t);
    QTest::keyClick(e, Qt::Key_Return);
    // Return may already have made the field emit this, so a handler connected to it can run twice
    // and must bear the repeat.
    emit e->editingFinished();
}

}  // namespace qvrtest::orders
