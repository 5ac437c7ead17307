// "Duplicar Nota": a cancelled note of one of two stores copied with its children under the store's
// next number; the authority's columns empty, every other column equal (listed from the catalog),
// the source unchanged; two stations duplicating at once take two numbers.

#include "gerencia_fixture.h"

#include "support/proxy_commit.h"

#include "invoicing/nfe/duplicacao_nfe.h"
#include "invoicing/nfe/ui/frm_gerenciar_nfe.h"
#include "platform/messagebox.h"
#include "shell/bancodados.h"
#include "shell/sequencias.h"

#include <QThread>

#include <thread>

namespace {

using nfedesk::ResultadoNFe;

// The store's next number under a lock kept until the transaction ends, as the program's sequence.
nfedesk::GeraSequenciaNFe geraSequenciaTeste(QSqlDatabase c)
{
    return [c](const QString &tabela, const QString &coluna, int loja) {
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:pS), :pL)"),
                          {{QStringLiteral(":pS"), tabela + QLatin1Char('.') + coluna}, {QStringLiteral(":pL"), loja}}, c);
        return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE loja = :pL").arg(coluna, tabela),
                                 {{QStringLiteral(":pL"), loja}}, c)
            .toInt();
    };
}

class GerenciaNFeDuplicacao : public gerenciatest::Gerencia {
protected:
    int contar(const QString &tabela, int numero, int loja)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :pN AND loja = :pL").arg(tabela),
                                 {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), loja}}, db)
            .toInt();
    }
    // The columns of a table whose values differ between two notes' rows, paired in key order.
    QStringList diferentes(const QString &tabela, const QString &chave, int a, int b, int loja, const QStringList &fora)
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = '%1' "
                              "ORDER BY ordinal_position").arg(tabela));
        QStringList out;
        while (q.next()) {
            const QString c = q.value(0).toString();
            if (fora.contains(c))
                continue;
            const QString sql = QStringLiteral(
                "SELECT count(*) FROM (SELECT row_number() OVER (ORDER BY %2) r, %1 v FROM %3 WHERE numero = :pA AND loja = :pL) x "
                "FULL JOIN (SELECT row_number() OVER (ORDER BY %2) r, %1 v FROM %3 WHERE numero = :pB AND loja = :pL) y "
                "ON x.r = y.r WHERE x.v IS DISTINCT FROM y.v OR x.r IS NULL OR y.r IS NULL")
                                    .arg(c, chave, tabela);
            if (funcoes::ValorSQL(sql, {{QStringLiteral(":pA"), a}, {QStringLiteral(":pB"), b}, {QStringLiteral(":pL"), loja}},
                                  db)
                    .toInt()
                > 0)
                out << c;
        }
        return out;
    }
};

TEST_F(GerenciaNFeDuplicacao, CopiaDaNotaCanceladaComOsFilhos)
{
    gerada(4081, 1, 61616161);
    gerada(4081, 2, 62626262, 7);
    gerada(4085, 1, 63636363);
    auto m = gerencia(*nfe, 1);
    ASSERT_EQ(m.Transmitir(4081).tipo, ResultadoNFe::Tipo::Autorizada);
    ASSERT_EQ(m.Cancelar(4081, QStringLiteral("Erro na emissao da nota")).tipo, ResultadoNFe::Tipo::Cancelada);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota3 (numero, loja, vencimento, valor) VALUES "
                                       "(4081, 1, CURRENT_DATE + 30, 50.25), (4081, 1, CURRENT_DATE + 60, 49.75)"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota4 (numero, loja, ecf, coo, modelo) VALUES (4081, 1, 1, 123, '2D')"), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota_volumes (codigo, numero, loja, quantidade, especie) VALUES "
                                       "(7, 4081, 1, 2, 'CAIXA'), (8, 4081, 1, 1, 'FARDO'), (7, 4081, 2, 5, 'CAIXA')"),
                        db);

    nfedesk::DuplicacaoNFe d(db, nfedesk::LojaNFe{1}, geraSequenciaTeste(db));
    EXPECT_EQ(d.Duplicar(4999), 0);
    const int novo = d.Duplicar(4081);
    EXPECT_EQ(novo, 4086);

    for (const char *c : {"chave_nfe", "status", "nome_arquivo", "recibo_nfe", "protocolo_nfe", "protocolo_cancelamento_nfe",
                          "protocolo_inutilizado", "cstat", "arquivo_gerado", "arquivo_transmitido", "arquivo_cancelado",
                          "cancela", "inutilizado"})
        EXPECT_TRUE(coluna(novo, 1, QString::fromLatin1(c)).isNull()) << c;
    EXPECT_EQ(coluna(novo, 1, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("N"));
    const QStringList limpas = {QStringLiteral("numero"), QStringLiteral("chave_nfe"), QStringLiteral("status"),
                                QStringLiteral("nome_arquivo"), QStringLiteral("recibo_nfe"), QStringLiteral("protocolo_nfe"),
                                QStringLiteral("protocolo_cancelamento_nfe"), QStringLiteral("inutilizado"),
                                QStringLiteral("protocolo_inutilizado"), QStringLiteral("cstat"), QStringLiteral("arquivo_gerado"),
                                QStringLiteral("arquivo_transmitido"), QStringLiteral("arquivo_cancelado"),
                                QStringLiteral("cancela"), QStringLiteral("estoque_baixado")};
    EXPECT_EQ(diferentes(QStringLiteral("nota1"), QStringLiteral("numero"), 4081, novo, 1, limpas), QStringList());
    for (const char *t : {"nota2", "nota3", "nota4"}) {
        EXPECT_EQ(contar(QString::fromLatin1(t), novo, 1), contar(QString::fromLatin1(t), 4081, 1)) << t;
        EXPECT_EQ(diferentes(QString::fromLatin1(t), QStringLiteral("pk"), 4081, novo, 1,
                             {QStringLiteral("pk"), QStringLiteral("numero")}),
                  QStringList())
            << t;
    }
    EXPECT_EQ(contar(QStringLiteral("nota_volumes"), novo, 1), 2);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(codigo::text || especie, ',' ORDER BY codigo) FROM nota_volumes "
                                               "WHERE numero = :pN AND loja = 1"),
                                {{QStringLiteral(":pN"), novo}}, db)
                  .toString(),
              QStringLiteral("9CAIXA,10FARDO"));
    // the source and the other store are as they were
    EXPECT_EQ(coluna(4081, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_EQ(contar(QStringLiteral("nota4"), 4081, 1), 1);
    EXPECT_EQ(contar(QStringLiteral("nota_volumes"), 4081, 2), 1);
    EXPECT_EQ(contar(QStringLiteral("nota1"), novo, 2), 0);

    // the other store's note takes its store's next number
    nfedesk::DuplicacaoNFe d2(db, nfedesk::LojaNFe{2}, geraSequenciaTeste(db));
    EXPECT_EQ(d2.Duplicar(4081), 4082);
    EXPECT_EQ(coluna(4082, 2, QStringLiteral("nome_cliente")).toString(), QStringLiteral("CLIENTE"));
}

TEST_F(GerenciaNFeDuplicacao, DuasEstacoesDuasNumeracoes)
{
    gerada(4091, 1, 64646464);
    std::vector<int> numeros(2, 0);
    std::vector<std::thread> ts;
    for (int i = 0; i < 2; ++i)
        ts.emplace_back([i, &numeros] {
            QSqlDatabase c = qvrtest::openConnection(QStringLiteral("gerencia_dup_%1").arg(i));
            nfedesk::DuplicacaoNFe d(c, nfedesk::LojaNFe{1}, geraSequenciaTeste(c));
            numeros[i] = d.Duplicar(4091);
            c.close();
        });
    for (auto &t : ts)
        t.join();
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (std::vector<int>{4092, 4093}));
    EXPECT_EQ(contar(QStringLiteral("nota2"), 4092, 1), 2);
    EXPECT_EQ(contar(QStringLiteral("nota2"), 4093, 1), 2);
}

// "Duplicar Nota" whose COMMIT answer is lost on the way (a relay cuts it): the copy was committed,
// read back and its number given, so the clerk does not copy it again (a copy never generated has no
// status and is not deleted from the desk).
TEST_F(GerenciaNFeDuplicacao, RespostaDoCommitPerdidaEhConferida)
{
    gerada(4095, 1, 40954095);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("gerencia_dup_proxy"), [&](QSqlDatabase c) {
        nfedesk::DuplicacaoNFe d(c, nfedesk::LojaNFe{1}, geraSequenciaTeste(c));
        proxy.CortarProximoCommit();
        int novo = 0;
        EXPECT_NO_THROW(novo = d.Duplicar(4095));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(novo, 4096);
    });
    EXPECT_EQ(contar(QStringLiteral("nota1"), 4096, 1), 1);
    EXPECT_EQ(contar(QStringLiteral("nota2"), 4096, 1), 2);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nota1 WHERE loja = 1"), {}, db).toInt(), 2);
}

// "Duplicar Nota" in the desk whose commit's answer is lost, the connection then not made again (the
// server out of reach), the server having written the copy: the clerk reads that whether the copy
// was written is not known and what to check before duplicating again, never the bare error.
TEST_F(GerenciaNFeDuplicacao, DesfechoIncertoNaJanelaNaoSeDizFalha)
{
    gerada(4097, 1, 40974097);
    qvrtest::ProxyCommit proxy;
    platform::ScriptedMessageBox caixas;
    proxy.ComConexao(QStringLiteral("gerencia_dup_incerta"), [&](QSqlDatabase c) {
        auto m = gerencia(*nfe);
        nfedesk::TFrmGerenciarNFE janela(m, nfedesk::ListaNFe(c, nfedesk::LojaNFe{1}),
                                         nfedesk::ParametrosGerenciaNFe{1, cnpj, 35});
        janela.SetGeraSequencia(geraSequenciaTeste(c));
        janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
        janela.Localizar(4097);
        caixas.answer(true);
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        janela.Acao(QStringLiteral("Duplicar Nota"))->click();
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
    });
    ASSERT_GE(caixas.count(), 1);
    const QString m = caixas.last().text;
    EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a nota nº 4097 era duplicada e não "
                                            "pôde ser refeita: não se sabe se a cópia foi gravada.")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral(" Confira "))) << m.toStdString();
    EXPECT_EQ(contar(QStringLiteral("nota1"), 4098, 1), 1);
}

// The first note of a new database: its items took their keys as the form takes them (the store's
// highest + 1), so the column's own sequence still points at them. The copy takes the store's next
// note number and item keys under the program's numbering lock; the start's check then moves every
// sequence past the rows already there.
TEST_F(GerenciaNFeDuplicacao, PrimeiraNotaDoBancoDuplicada)
{
    const qint64 proximo =
        funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(pg_sequence_last_value(pg_get_serial_sequence('nota2', 'pk')), 0) + 1"), {}, db)
            .toLongLong();
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, nome_cliente, status) "
                                       "VALUES (1, 1, CURRENT_DATE, 'CLIENTE', 'Em Digitação')"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (pk, numero, loja, codigo_produto, qtd, cfop) VALUES "
                                       "(:pK, 1, 1, 801, 2, 5102), (:pK + 1, 1, 1, 802, 3, 5949)"),
                        {{QStringLiteral(":pK"), proximo}}, db);
    nfedesk::DuplicacaoNFe d(db, nfedesk::LojaNFe{1}, [this](const QString &t, const QString &c, int loja) {
        return TBancoDados::GeraSequencia(db, t, c, loja);
    });
    int novo = 0;
    ASSERT_NO_THROW(novo = d.Duplicar(1));
    EXPECT_EQ(novo, 2);
    EXPECT_EQ(contar(QStringLiteral("nota2"), 2, 1), 2);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(codigo_produto::text, ',' ORDER BY pk) FROM nota2 "
                                               "WHERE numero = 2 AND loja = 1"), {}, db)
                  .toString(),
              QStringLiteral("801,802"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT min(pk) FROM nota2 WHERE numero = 2 AND loja = 1"), {}, db).toLongLong(), proximo + 2);
    // a second copy continues the numbering
    EXPECT_EQ(d.Duplicar(1), 3);
    // past a range whose voiding request is out: the authority may have voided it already
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfe_operacoes (loja, numero, numero_final, tipo, estacao) "
                                       "VALUES (1, 4, 6, 'inutilizacao', 2)"),
                        db);
    EXPECT_EQ(d.Duplicar(1), 7);

    const ResultadoSequencias r = ArrumarSequencias(db);
    EXPECT_TRUE(r.falhas.isEmpty()) << r.falhas.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(funcoes::ValorSQL(QStringLiteral("SELECT nextval(pg_get_serial_sequence('nota2', 'pk'))"), {}, db).toLongLong(),
              funcoes::ValorSQL(QStringLiteral("SELECT max(pk) FROM nota2"), {}, db).toLongLong());
}

} // namespace
