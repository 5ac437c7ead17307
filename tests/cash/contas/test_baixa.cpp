// Settling receivables inside a transaction: the full and partial settles with their cash lines and
// the figures kept for the reversal, the guard against titles changed or received since shown, and
// the discount shared over the lines.
#include "cash/contas/baixa.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace Financeiro;

namespace {

const QDate kHojeBaixa(2026, 3, 31);

QSqlDatabase conexaoBaixa()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("baixa_teste"));
    return db;
}

QVariant valorBaixa(const QString& sql, const funcoes::Parametros& p = {})
{
    return funcoes::ValorSQL(sql, p, conexaoBaixa());
}

// An open receivable; its key.
int tituloBaixa(const char* valor, const QDate& vencimento, const char* abc = "1/2")
{
    return valorBaixa(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, "
                                     "documento, documento_vendas, abc, valor, recebido, valor_t_parc) VALUES (1, "
                                     "'CLIENTE', :e, :v, 77, 77, :a, :x, 'N', 0) RETURNING lancamento"),
                      {{QStringLiteral(":e"), vencimento.addDays(-30)},
                       {QStringLiteral(":v"), vencimento},
                       {QStringLiteral(":a"), QString::fromLatin1(abc)},
                       {QStringLiteral(":x"), C(valor).toString(2)}})
        .toInt();
}

TituloMarcado marcado(int lanc, const char* valor, const QDate& vencimento, QChar marca, const char* atual,
                      const char* parcial = "0")
{
    TituloMarcado t;
    t.lancamento = lanc;
    t.documento = 77;
    t.abc = QStringLiteral("1/2");
    t.figuras.valor = C(valor);
    t.figuras.vencimento = vencimento;
    t.marca = marca;
    t.atual.valor = C(atual);
    t.atual.juros = C(atual) - C(valor);
    t.atual.dias = static_cast<int>(std::max<qint64>(0, vencimento.daysTo(kHojeBaixa)));
    t.parcial = C(parcial);
    return t;
}

LinhaRecebimento linhaBaixa(int flag = 1, const char* desconto = "0")
{
    return {900, 5, 1, kHojeBaixa, flag, C(desconto)};
}

QStringList linha(const QString& sql, int lanc)
{
    QSqlQuery q(conexaoBaixa());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, {{QStringLiteral(":l"), lanc}});
    QStringList r;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i) r << q.value(i).toString();
    return r;
}

}  // namespace

class BaixaTitulos : public ::testing::Test {
protected:
    void SetUp() override
    {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov2; DELETE FROM receber"), conexaoBaixa());
    }
    SomaBaixa baixar(const TituloMarcado& t, QChar tipo, const LinhaRecebimento& l = linhaBaixa())
    {
        SomaBaixa s;
        funcoes::EmTransacao(conexaoBaixa(), [&] {
            TravarTitulos(conexaoBaixa(), {t});
            s = BaixarTitulo(conexaoBaixa(), t, tipo, l);
        });
        return s;
    }
};

TEST_F(BaixaTitulos, TotalRegistraOValorDaLinhaEGuardaOAnterior)
{
    const QDate venc = kHojeBaixa.addDays(-10);
    const int l = tituloBaixa("100,00", venc);
    // Current value 99,90: the ten-cent rounding took it below the nominal; what was paid is recorded.
    const auto s = baixar(marcado(l, "100,00", venc, u'T', "99,90"), u'A', linhaBaixa(1, "5,00"));
    EXPECT_EQ(s.nominal, C("100,00"));
    EXPECT_EQ(s.recebido, C("99,90"));
    EXPECT_EQ(linha(QStringLiteral("SELECT recebido, data_recebimento, valor_recebido, dias_atraso, estacao FROM "
                                   "receber WHERE lancamento = :l"),
                    l),
              (QStringList{"S", "2026-03-31", "99.90", "10.00", "1"}));
    EXPECT_EQ(linha(QStringLiteral("SELECT lancamento, numero, data, operacao, documento, abc, valor, flag, tmp_valor, "
                                   "valor_s_juro, tipo_rec_parc, valor_rec_parc::text, desconto, ant_valor, ant_vencimento "
                                   "FROM caimov2 WHERE lanc_receber = :l"),
                    l),
              (QStringList{"900", "5", "2026-03-31", "R", "77", "1/2", "99.90", "1", "99.90", "100.00", "", "", "5.00",
                           "100.00", venc.toString(Qt::ISODate)}));
}

TEST_F(BaixaTitulos, ParcialPorModoENovoVencimento)
{
    struct Caso {
        QChar tipo;
        const char* parcial;
        const char* valorParc, *valorTParc, *valor, *recParc;
    };
    // Title of 100,00 at 103,00 (3,00 of interest and fine): a partial of 50,00 and one of 2,00, under the interest.
    const Caso casos[] = {
        {u'A', "50,00", "50.00", "47.00", "53.00", "50.00"},
        {u'N', "50,00", "47.00", "47.00", "53.00", "47.00"},
        {u'A', "2,00", "2.00", "0.00", "100.00", "2.00"},
        {u'N', "2,00", "0.00", "0.00", "100.00", "0.00"},
    };
    const QDate venc = kHojeBaixa.addDays(-10);
    for (const auto& c : casos) {
        SetUp();
        const int l = tituloBaixa("100,00", venc);
        TituloMarcado t = marcado(l, "100,00", venc, u'P', "103,00", c.parcial);
        t.novoVencimento = QDate(2026, 4, 30);
        const auto s = baixar(t, c.tipo);
        EXPECT_EQ(s.juros, C("3,00"));
        EXPECT_EQ(s.recebido, C(c.parcial));
        const QString resto = (C("103,00") - C(c.parcial)).toString(2);
        EXPECT_EQ(linha(QStringLiteral("SELECT recebido, data_parc, valor_parc, valor_t_parc, valor, tmp_valor, "
                                       "tmp_valor2, vencimento, tmp_venc_parcial FROM receber WHERE lancamento = :l"),
                        l),
                  (QStringList{"N", "2026-03-31", c.valorParc, c.valorTParc, c.valor, resto, resto, "2026-04-30", ""}))
            << c.tipo.toLatin1() << c.parcial;
        EXPECT_EQ(linha(QStringLiteral("SELECT abc, valor, tmp_valor, tipo_rec_parc, valor_rec_parc, valor_s_juro, "
                                       "ant_vencimento, ant_valor_t_parc FROM caimov2 WHERE lanc_receber = :l"),
                        l),
                  (QStringList{"*", C(c.parcial).toString(2), resto, QString(c.tipo), c.recParc, "100.00",
                               venc.toString(Qt::ISODate), "0.00"}));
    }
}

TEST_F(BaixaTitulos, TituloRecebidoOuAlteradoDesdeQueFoiMostradoERecusado)
{
    const QDate venc = kHojeBaixa.addDays(-1);
    const int l = tituloBaixa("100,00", venc);
    const TituloMarcado t = marcado(l, "100,00", venc, u'T', "100,00");
    const char* mudancas[] = {"valor = 90", "vencimento = vencimento + 1", "data_parc = DATE '2026-03-01'",
                              "valor_t_parc = 5", "tmp_valor2 = 7", "recebido = 'S'"};
    for (const char* m : mudancas) {
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET valor = 100, vencimento = :v, data_parc = NULL, "
                                           "valor_t_parc = 0, tmp_valor2 = NULL, recebido = 'N' WHERE lancamento = :l"),
                            {{QStringLiteral(":v"), venc}, {QStringLiteral(":l"), l}}, conexaoBaixa());
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET %1 WHERE lancamento = :l").arg(QLatin1String(m)),
                            {{QStringLiteral(":l"), l}}, conexaoBaixa());
        try {
            baixar(t, u'A');
            ADD_FAILURE() << m;
        } catch (const ETituloAlterado& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Documento 77/1/2"))) << e.what();
        }
        EXPECT_EQ(valorBaixa(QStringLiteral("SELECT count(*) FROM caimov2")).toInt(), 0) << m;
    }
    // A title gone since it was shown (its sale reversed, deleted in the maintenance) is named too.
    const int outro = tituloBaixa("100,00", venc);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM receber WHERE lancamento = :l"), {{QStringLiteral(":l"), outro}},
                        conexaoBaixa());
    try {
        baixar(marcado(outro, "100,00", venc, u'T', "100,00"), u'A');
        ADD_FAILURE();
    } catch (const ETituloAlterado& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("O título Documento 77/1/2 não existe mais. Abra a conta novamente."));
    }
    // The settle itself touches only an open row, even without the guard before it.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET recebido = 'S' WHERE lancamento = :l"),
                        {{QStringLiteral(":l"), l}}, conexaoBaixa());
    EXPECT_THROW(funcoes::EmTransacao(conexaoBaixa(), [&] { BaixarTitulo(conexaoBaixa(), t, u'A', linhaBaixa()); }),
                 ETituloAlterado);
}

TEST(BaixaRateio, DescontoDividido)
{
    struct Caso {
        std::vector<const char*> valores;
        const char* desconto, *total;
        std::vector<const char*> cotas;
    };
    const Caso casos[] = {
        {{"60,00", "40,00"}, "10,00", "90,00", {"6,00", "4,00"}},
        {{"33,33", "33,33", "33,34"}, "10,00", "90,00", {"3,33", "3,33", "3,34"}},
        {{"10,01", "10,01", "10,01"}, "0,10", "29,93", {"0,03", "0,03", "0,04"}},
        {{"50,00"}, "0", "50,00", {"0"}},
    };
    for (const auto& c : casos) {
        std::vector<Currency> v;
        for (auto x : c.valores) v.push_back(C(x));
        const auto r = RateiaDesconto(v, C(c.desconto), C(c.total));
        ASSERT_EQ(r.size(), c.cotas.size());
        Currency soma;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i], C(c.cotas[i])) << c.desconto << " " << i;
            soma += r[i];
        }
        EXPECT_EQ(soma, C(c.desconto));
    }
}
