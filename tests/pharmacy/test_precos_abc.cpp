// The medicine price import at its stand-in: the form's fields in order, the pages followed to the
// last, a medicine found by its barcode or (barcode 0 or none) by its service code, the prices by
// the kind's tax rate, the margin and the instalment price in cents half to even, the fiscal
// profiles kept, a second import changing nothing but counting every medicine as altered, two
// statements a medicine, a broken page ending the import with what came before kept, the password
// kept protected.
#include "apoio_farmacia.h"
#include "pharmacy/precos/importacao_abc.h"
#include "pharmacy/ui/frm_importa_abc.h"
#include "platform/messagebox.h"
#include "platform/pg/pgdireto.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/modal.h"
#include "support/farmacia/standin_precos.h"
#include "support/durante_transacao.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace farmacia::precos;

using namespace farmaciatest;

namespace {

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

TEST(PrecosABC, CentavosMeioParEPrecos)
{
    EXPECT_EQ(CentavosMeioPar(dec("0.125")), dec("0.12"));
    EXPECT_EQ(CentavosMeioPar(dec("0.135")), dec("0.14"));
    EXPECT_EQ(CentavosMeioPar(dec("-0.125")), dec("-0.12"));
    EXPECT_EQ(CentavosMeioPar(dec("2.675")), dec("2.68"));
    EXPECT_EQ(CentavosMeioPar(dec("2.6749")), dec("2.67"));
    EXPECT_EQ(PrecoABC(QString()), Decimal());
    EXPECT_EQ(PrecoABC(QStringLiteral("12.34")), dec("12.34"));
    EXPECT_EQ(PrecoABC(QStringLiteral(" 12,34 ")), dec("12.34"));
    EXPECT_THROW(PrecoABC(QStringLiteral("1.234.56")), EImportacaoABC);
    EXPECT_THROW(PrecoABC(QStringLiteral("abc")), EImportacaoABC);
    const ContaABC c{QStringLiteral("http://x/"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("99"), QStringLiteral("a&b c=%"), {}};
    EXPECT_EQ(CorpoPagina(c, 12), QByteArray("cnpj_cpf=11.222.333%2F0001-81&cnpj_sh=99&senha=a%26b%20c%3D%25&pagina=12"));
    EXPECT_THROW(LerPagina("{\"total_paginas\": 1, \"data\": []}"), EImportacaoABC);
    EXPECT_THROW(LerPagina("<html/>"), EImportacaoABC);
}

class Importacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        servico.start();
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCUrl"), servico.url());
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCCnpj"), QStringLiteral("11222333000181"));
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCCnpjSH"), QStringLiteral("44555666000177"));
        GravarSenhaABC(QStringLiteral("s&nha abc"));
        sql(QStringLiteral("DELETE FROM produtos WHERE codigo IN (7891000000011, 7891000000028, 7891000000035, 501, 502, 503)"));
        // an existing product: instalment interest 5, its own fiscal profile
        perfil = valor(QStringLiteral("INSERT INTO configuracao_cfop (cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) "
                                      "VALUES (5405, '060', '99', '04', '04') RETURNING codigo"))
                     .toInt();
        sql(QStringLiteral("INSERT INTO produtos (codigo, nome, juros, codigo_perfil_fiscal, codigo_perfil_fiscal_sat) "
                           "VALUES (7891000000035, 'ANTIGO', 5, :p, :p)"),
            {{QStringLiteral(":p"), perfil}});
        servico.definirMedicamentos(
            {qvrtest::MedicamentoABCTeste(501, QStringLiteral("7891000000011"), QStringLiteral("Amoxicilina"), QStringLiteral("500mg cx 21"),
                                          true, QStringLiteral("8.00"), QStringLiteral("10.00"), QStringLiteral("9"), QStringLiteral("12")),
             qvrtest::MedicamentoABCTeste(502, QStringLiteral("0"), QStringLiteral("Dipirona"), QStringLiteral("gotas"), false,
                                          QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("3.10")),
             qvrtest::MedicamentoABCTeste(503, QString(), QStringLiteral("Xarope"), QStringLiteral("fr 100ml"), false,
                                          QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3.001")),
             qvrtest::MedicamentoABCTeste(504, QStringLiteral("7891000000035"), QStringLiteral("Losartana"), QStringLiteral("50mg"), false,
                                          QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("10.00")),
             qvrtest::MedicamentoABCTeste(505, QStringLiteral("7891000000028"), QStringLiteral("Omeprazol"), QStringLiteral("20mg"), true,
                                          QStringLiteral("3"), QStringLiteral("3.375"), QStringLiteral("4"), QStringLiteral("5"))},
            2);
    }
    void TearDown() override { platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCSenha"), QString()); }

    // The second page answered with the syrup (503) and `losartana` (504, over the product priced 7,77):
    // the import refused naming 504 and each of `ditos`, nothing of that page written, the first kept.
    void PaginaRecusada(const QJsonObject& losartana, const QStringList& ditos)
    {
        sql(QStringLiteral("DELETE FROM produtos WHERE codigo IN (7891000000011, 502, 503)"));
        sql(QStringLiteral("UPDATE produtos SET preco_vista = 7.77 WHERE codigo = 7891000000035"));
        QJsonObject pagina;
        pagina.insert(QStringLiteral("total_paginas"), 3);
        pagina.insert(QStringLiteral("total_itens"), 5);
        pagina.insert(QStringLiteral("data"), QJsonArray{qvrtest::MedicamentoABCTeste(503, QString(), QStringLiteral("Xarope"),
                                                                                      QStringLiteral("fr 100ml"), false, QStringLiteral("1"),
                                                                                      QStringLiteral("2"), QStringLiteral("3"),
                                                                                      QStringLiteral("3.001")),
                                                         losartana});
        servico.respostaCrua(2, QJsonDocument(pagina).toJson(QJsonDocument::Compact));
        ClienteABC cliente(LerContaABC());
        try {
            Importar(conexao(), cliente, true);
            ADD_FAILURE() << "imported";
        } catch (const EImportacaoABC& e) {
            for (const QString& d : QStringList{QStringLiteral("504")} + ditos)
                EXPECT_TRUE(e.Message().contains(d)) << e.Message().toStdString();
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT preco_vista::numeric(14,2)::text FROM produtos WHERE codigo = 7891000000035")).toString(),
                  QStringLiteral("7.77"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE codigo = 503")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE codigo IN (7891000000011, 502)")).toInt(), 2);
    }
    static QJsonObject Losartana(const QString& pmc18)
    {
        return qvrtest::MedicamentoABCTeste(504, QStringLiteral("7891000000035"), QStringLiteral("Losartana"), QStringLiteral("50mg"),
                                            false, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("8"), pmc18);
    }

    int perfil = 0;

    qvrtest::StandinPrecos servico{QStringLiteral("11222333000181"), QStringLiteral("44555666000177"), QStringLiteral("s&nha abc")};
};

TEST_F(Importacao, PaginasChavesPrecosEContagens)
{
    EXPECT_NE(platform::Settings::value(QStringLiteral("Farmacia"), QStringLiteral("ABCSenha")).toString(), QStringLiteral("s&nha abc"));
    ClienteABC cliente(LerContaABC());
    QList<std::pair<int, int>> passos;
    int instrucoes = 0;
    pgdireto::ObservarInstrucoes([&](const QString&, const std::vector<pgdireto::Valor>&, bool) { ++instrucoes; });
    const ResultadoImportacao r = Importar(conexao(), cliente, true, [&](int p, int m) { passos << std::make_pair(p, m); });
    pgdireto::ObservarInstrucoes({});
    EXPECT_EQ(servico.erros(), QStringList());
    EXPECT_EQ(servico.paginasPedidas(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(r.incluidos, 4);
    EXPECT_EQ(r.alterados, 1);
    EXPECT_EQ(instrucoes, 10);  // a look-up and a write a medicine
    ASSERT_EQ(passos.size(), 5);
    EXPECT_EQ(passos.last(), std::make_pair(5, 5));
    EXPECT_EQ(r.Mensagem(), QStringLiteral("Importação Concluída Com Sucesso !\r\n\r\n4 Registro(s) Incluso(s)\r\n\r\n1 Registro(s) Alterado(s)"));
    auto linha = [](qint64 codigo) {
        return funcoes::ValorSQL(QStringLiteral("SELECT nome || '|' || apresentacao || '|' || medicamento_generico || '|' || codigo_abc || "
                                                "'|' || ncm || '|' || aliquota || '|' || custo::numeric(14,2) || '|' || "
                                                "preco_vista::numeric(14,2) || '|' || ml::numeric(14,2) || '|' || juros::numeric(14,2) || '|' || "
                                                "preco_prazo::numeric(14,2) || '|' || codigo_perfil_fiscal || '|' || codigo_perfil_fiscal_sat "
                                                "FROM produtos WHERE codigo = :c"),
                                 {{QStringLiteral(":c"), codigo}}, conexao())
            .toString();
    };
    // a generic takes the 12% prices
    EXPECT_EQ(linha(7891000000011), QStringLiteral("AMOXICILINA 500MG CX 21|500MG CX 21|S|501|30049099|05|8.00|10.00|25.00|0.00|10.00|1|1"));
    // barcode 0 and none: the service code is the product code; zero cost, margin 0
    EXPECT_EQ(linha(502), QStringLiteral("DIPIRONA GOTAS|GOTAS|N|502|30049099|05|0.00|3.10|0.00|0.00|3.10|1|1"));
    EXPECT_EQ(linha(503).section(QLatin1Char('|'), 6, 8), QStringLiteral("3.00|3.00|0.03"));  // 3.001*100/3-100 = 0.0333..
    // the existing product: interest 5 on 10,00 is 10,50; its fiscal profiles kept
    EXPECT_EQ(linha(7891000000035),
              QStringLiteral("LOSARTANA 50MG|50MG|N|504|30049099|05|8.00|10.00|25.00|5.00|10.50|%1|%1").arg(perfil));
    // 3.375*100/3 - 100 = 12.5: half to even
    EXPECT_EQ(linha(7891000000028).section(QLatin1Char('|'), 8, 8), QStringLiteral("12.50"));

    // again: nothing new
    const ResultadoImportacao r2 = Importar(conexao(), cliente, false);
    EXPECT_EQ(r2.incluidos, 0);
    EXPECT_EQ(r2.alterados, 5);
    EXPECT_EQ(linha(502).section(QLatin1Char('|'), 0, 0), QStringLiteral("DIPIRONA"));
}

// Two stations import the table at once: the medicine the other station is creating right now is
// found once its row is in, and updated, instead of ending this import on its key.
TEST_F(Importacao, DuasEstacoesImportandoAoMesmoTempo)
{
    ResultadoImportacao r;
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("precos_duas"),
        [](QSqlDatabase db) {
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, codigo_abc) VALUES (7891000000011, 'DA OUTRA', '501')"),
                                db);
        },
        [&r](QSqlDatabase db) {
            ClienteABC cliente(LerContaABC());
            r = Importar(db, cliente, true);
        });
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(r.incluidos, 3);
    EXPECT_EQ(r.alterados, 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT nome || '|' || preco_vista::numeric(14,2) || '|' || preco_prazo::numeric(14,2) FROM produtos "
                                   "WHERE codigo = 7891000000011"))
                  .toString(),
              QStringLiteral("AMOXICILINA 500MG CX 21|10.00|10.00"));
}

TEST_F(Importacao, PaginaQuebradaParaComOAnteriorGuardado)
{
    servico.respostaCrua(2, "{\"total_itens\": 5, \"data\": []}");
    ClienteABC cliente(LerContaABC());
    EXPECT_THROW(Importar(conexao(), cliente, true), EImportacaoABC);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE codigo IN (7891000000011, 502)")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM produtos WHERE codigo = 503")).toInt(), 0);
    // a wrong password is the service's refusal
    GravarSenhaABC(QStringLiteral("errada"));
    ClienteABC outro(LerContaABC());
    EXPECT_THROW(outro.Pagina(1), EImportacaoABC);
    EXPECT_EQ(servico.erros(), QStringList{QStringLiteral("conta recusada")});
}

// A page whose medicine lacks one of its prices (an answer cut or mangled on the way) wrote that
// price as zero over the product, which then sold for nothing: the page is refused naming the
// medicine and the key, none of its medicines is written, what earlier pages brought is kept.
TEST_F(Importacao, MedicamentoSemPrecoRecusaAPagina)
{
    for (const char* chave : {"PMC_18", "PF_18", "PMC_12", "PF_12"}) {
        SCOPED_TRACE(chave);
        QJsonObject semPreco = Losartana(QStringLiteral("10.00"));
        semPreco.remove(QLatin1String(chave));
        PaginaRecusada(semPreco, {QLatin1String(chave)});
    }
}

// A negative price, or one past the product's columns, in the service's answer: the page is refused
// before any of its medicines is written, as one without a price; taken, the negative became the
// product's sale price and the huge one failed on the server after the page's first medicines.
TEST_F(Importacao, PrecoNegativoOuAbsurdoRecusaAPagina)
{
    for (const char* ruim : {"-10.00", "-0.01", "1000000000", "99999999999.99"}) {
        SCOPED_TRACE(ruim);
        PaginaRecusada(Losartana(QString::fromLatin1(ruim)), {QStringLiteral("\"PMC_18\" de %1").arg(QLatin1String(ruim))});
    }
}

// A medicine whose key or presentation the registry cannot take (a barcode with a letter, a service
// code past the column, a presentation past its 45 characters) failed on the server in its English
// words, after the page's first medicines were written: the page is refused first, naming it.
TEST_F(Importacao, ChaveOuApresentacaoQueOCadastroNaoComportaRecusaAPagina)
{
    struct Caso {
        const char* campo;
        QString valor;
        QString dito;
    };
    const Caso casos[] = {
        {"EAN", QStringLiteral("789100000003X"), QStringLiteral("o código de barras \"789100000003X\", que não é um número")},
        {"DESCRICAO", QString(46, u'A'), QStringLiteral("mais longa que os 45 caracteres do cadastro")},
        {"ID_PRODUTO", QStringLiteral("5041234567"), QStringLiteral("mais longo que os 9 caracteres do código ABC")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        QJsonObject l = Losartana(QStringLiteral("10.00"));
        l.insert(QLatin1String(c.campo), c.valor);
        PaginaRecusada(l, {c.dito});
    }
}

TEST_F(Importacao, JanelaMostraOProgressoEOResultado)
{
    platform::ScriptedMessageBox caixas;
    auto* f = new farmacia::ui::TFrmImportaArquivoABCFarma(conexao());
    EXPECT_TRUE(f->Mesclar()->isChecked());
    f->Mesclar()->setChecked(false);
    ASSERT_TRUE(f->Confirmar());
    EXPECT_EQ(f->TextoProgresso()->text(), QStringLiteral("Progresso:   5/5"));
    EXPECT_EQ(f->Progresso()->value(), 5);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Importação Concluída Com Sucesso !")));
    EXPECT_EQ(valor(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 502")).toString(), QStringLiteral("DIPIRONA"));
    // an account without address: told, nothing imported
    platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCUrl"), QString());
    EXPECT_FALSE(f->Confirmar());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("não está configurado")));
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-importacao-precos.png"));
    f->close();
}

}  // namespace
