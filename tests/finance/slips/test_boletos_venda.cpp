// The bank slips of a posted sale: every live slip row of the sale read as titles (one per
// instalment, each with its own row's charges, the beneficiary of the first row), the bank found by
// its name whatever its blanks and case, built on the sale's slip component, printed through the
// station's engine (the job read back) and mailed as one PDF after the three questions.
#include "banking/print/boletofcfortes.h"
#include "finance/slips/boletos_venda.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/report/pintor.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Boletos;

namespace {

QString sv(const char* t) { return QString::fromUtf8(t); }

QSqlDatabase bancoVenda()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("boletos_venda"));
    return db;
}

QVariant valorVenda(const QString& sql, const funcoes::Parametros& p = {})
{
    return funcoes::ValorSQL(sql, p, bancoVenda());
}
void sqlVenda(const QString& sql, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(sql, p, bancoVenda()); }

const QDate kDia(2026, 3, 10);

QString textoDoPdf(const QByteArray& pdf)
{
    QTemporaryDir d;
    QFile f(d.filePath(sv("job.pdf")));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(pdf);
    f.close();
    QProcess p;
    p.start(sv("pdftotext"), {sv("-layout"), f.fileName(), sv("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A mail service that keeps what it was given.
class CarteiroVenda : public ServicoEmailBoleto {
public:
    QStringList para, anexos;
    QString assunto, corpo;
    int enviados = 0;
    void Clear() override { para.clear(); }
    void AddAddress(const QString& e) override { para << e; }
    void AddCC(const QString&) override {}
    void setSubject(const QString& a) override { assunto = a; }
    bool IsHTML() const override { return false; }
    void setBody(const QString&) override {}
    void setAltBody(const QString& t) override { corpo = t; }
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QString& c, const QString&, bool) override
    {
        QFile f(c);
        anexos << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(4)) : QString());
    }
    void Send() override { ++enviados; }
};

// A sale of three instalments on two live slip rows of one account (and a deleted row); the sale's number.
int vendaComBoletos(int* primeiro)
{
    sqlVenda(sv("INSERT INTO contas (codigo, nome_conta, nome_banco) VALUES (9901, 'CONTA', 'banco do BRASIL') ON CONFLICT "
                "(codigo) DO UPDATE SET nome_banco = EXCLUDED.nome_banco"));
    sqlVenda(sv("INSERT INTO clientes (codigo, nome, pessoa, email) VALUES (7301, 'ANA', 'F', 'ana@exemplo.com.br') ON "
                "CONFLICT DO NOTHING"));
    const int n = valorVenda(sv("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, boleto) VALUES ("
                                "'2026-03-10', '10:00', 1, 'P', 'P', 'S', 'S') RETURNING numero"))
                      .toInt();
    const auto novoLote = [&](const char* valores, bool excluido) {
        return valorVenda(sv("INSERT INTO boletos (numero_venda, codigo_conta, excluido, layout, carteira, especie, aceite, "
                             "parcela_fim, cedente_nome, cedente_pessoa, sacado_nome, sacado_pessoa, sacado_cep, instrucao1, "
                             "instrucao2, instrucao3, mensagem, desconto_em_reais, valor_porc_desconto, dias_desconto, "
                             "valor_porc_juros_multa, dias_multa, valor_juros_mora, dias_protesto, tipo_dias_protesto) "
                             "VALUES (:v, 9901, :x, %1) RETURNING lancamento")
                              .arg(sv(valores)),
                          {{sv(":v"), n}, {sv(":x"), excluido}})
            .toInt();
    };
    const int a = novoLote("'Carne', '17', 'DM', 'SIM', 3, 'LOJA', 'J', 'ANA', 'F', '01234-567', '1', '', '123', "
                           "'PAGAVEL EM QUALQUER BANCO\nAPOS O VENCIMENTO', true, 5, 2, 2, 0, 1.5, 0, 'U'",
                           false);
    const int b = novoLote("'Padrao', '17', 'DS', 'NAO', 3, 'OUTRA', 'F', 'BIA', 'J', '', '', '', '', '', false, 5, 2, "
                           "2, 3, 1.5, 5, 'C'",
                           false);
    const int x = novoLote("'Padrao', '17', 'DS', 'NAO', 9, 'X', 'F', 'X', 'J', '', '', '', '', '', false, 0, 0, 0, 0, 0, "
                           "0, 'C'",
                           true);
    sqlVenda(sv("UPDATE boletos SET cedente_codigo_convenio = '1234567', cedente_numero_agencia = '1234', "
                "cedente_digito_agencia = '5', cedente_numero_conta = '12345', cedente_digito_conta = '6', "
                "cedente_cpf_cnpj = '11.222.333/0001-81' WHERE numero_venda = :n"),
             {{sv(":n"), n}});
    int k = 0;
    for (int lote : {a, a, b, x}) {
        ++k;
        const int r = valorVenda(sv("INSERT INTO receber (codigo_cliente, documento, valor, vencimento, emissao, recebido, "
                                    "boleto_referencia, nosso_numero) VALUES (7301, :n, :v, :d, '2026-03-10', 'N', :b, "
                                    ":nn) RETURNING lancamento"),
                                 {{sv(":n"), n}, {sv(":v"), 100 * k}, {sv(":d"), kDia.addMonths(k)}, {sv(":b"), lote},
                                  {sv(":nn"), k}})
                          .toInt();
        sqlVenda(sv("INSERT INTO vendas3 (numero, vencimento, valor, receber, numero_parcela) VALUES (:n, :d, :v, :r, :k)"),
                 {{sv(":n"), n}, {sv(":d"), kDia.addMonths(k)}, {sv(":v"), 100 * k}, {sv(":r"), r}, {sv(":k"), k}});
    }
    *primeiro = a;
    return n;
}

}  // namespace

TEST(BoletosDaVenda, TitlesOfEveryLiveRowWithTheirOwnCharges)
{
    int primeiro = 0;
    const int n = vendaComBoletos(&primeiro);
    const auto lotes = LotesDaVenda(bancoVenda(), n);
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_EQ(lotes[0].boletos.front(), primeiro);
    ASSERT_EQ(lotes[0].titulos.size(), 3u);  // the deleted row's receivable is not a title

    RIDOzBoleto boleto;
    ComponenteBoletoVenda componente(boleto);
    const TDateTime agora = TDateTime::fromQDate(kDia);
    {
        const auto motor = MontarImpressaoLote(componente.Montador(), lotes[0], agora);
        EXPECT_EQ(boleto.Banco().TipoCobranca(), int(cobBancoDoBrasil));  // blanks and case of the name ignored
        EXPECT_EQ(motor->LayOut, lCarne);                                 // the first row's layout
        EXPECT_FALSE(motor->MostrarPreview);
        EXPECT_EQ(boleto.Cedente().Nome, sv("LOJA"));  // the first live row's beneficiary
        ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
        const RIDOzTitulo& t1 = *boleto.ListadeBoletos()[0];
        EXPECT_EQ(t1.NumeroDocumento, sv("%1-1").arg(n));
        EXPECT_EQ(t1.TotalParcelas(), 3);
        EXPECT_EQ(t1.ValorDesconto, Currency::fromInt(5));  // in reais
        EXPECT_EQ(t1.DataDesconto.toQDate(), kDia.addMonths(1).addDays(-2));
        EXPECT_EQ(t1.PercentualMulta, Decimal());  // a fine of 2 % with no days: none, nor interest
        EXPECT_EQ(t1.ValorMoraJuros, Currency());
        EXPECT_TRUE(t1.DataProtesto() == TDateTime());
        // the codes as typed: each bank's record pads them to its own field
        EXPECT_EQ(t1.Instrucao1, sv("1"));
        EXPECT_EQ(t1.Instrucao2, sv(""));
        EXPECT_EQ(t1.Instrucao3, sv("12"));
        EXPECT_EQ(t1.Aceite, atSim);
        EXPECT_EQ(t1.Sacado().CEP, sv("01234567"));
        EXPECT_EQ(t1.Mensagem, (QStringList{sv("PAGAVEL EM QUALQUER BANCO"), sv("APOS O VENCIMENTO")}));
        EXPECT_EQ(t1.CodigoMoraJuros, cjTaxaMensal);
        EXPECT_EQ(t1.QtdePagamentoParcial, 1);
        EXPECT_EQ(t1.TipoPagamento, tpNao_Aceita_Valor_Divergente);
        // the second row's title carries that row's charges, as its remittance sends them: 5 % of 300
        const RIDOzTitulo& t3 = *boleto.ListadeBoletos()[2];
        EXPECT_EQ(t3.ValorDocumento(), Currency::fromInt(300));
        EXPECT_EQ(t3.ValorDesconto, Currency::fromInt(15));
        EXPECT_EQ(t3.PercentualMulta, Decimal::fromInt(2));
        EXPECT_EQ(t3.DataMulta.toQDate(), kDia.addMonths(3).addDays(3));
        EXPECT_EQ(t3.ValorMoraJuros, Currency::fromString(u"1.5"));  // the rate a month as stored, not 4,50
        EXPECT_EQ(t3.DataProtesto().toQDate(), kDia.addMonths(3).addDays(5));
        EXPECT_EQ(t3.TipoDiasProtesto(), diCorridos);
        EXPECT_EQ(t3.Sacado().NomeSacado, sv("BIA"));
    }
    EXPECT_EQ(boleto.VIRaBoletoFC(), nullptr);  // the engine gone, the link dropped

    // the percentage cases on the first row: discount of the value, fine and interest from their day, protest
    sqlVenda(sv("UPDATE boletos SET desconto_em_reais = false, dias_multa = 3, valor_porc_juros_multa = 2, "
                "dias_protesto = 10 WHERE lancamento = :b"),
             {{sv(":b"), primeiro}});
    const auto motor = MontarImpressaoLote(componente.Montador(), LotesDaVenda(bancoVenda(), n)[0], agora);
    const RIDOzTitulo& p2 = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(p2.ValorDesconto, Currency::fromInt(10));  // 5 % of 200
    EXPECT_EQ(p2.PercentualMulta, Decimal::fromInt(2));
    EXPECT_EQ(p2.DataMulta.toQDate(), kDia.addMonths(2).addDays(3));
    EXPECT_EQ(p2.ValorMoraJuros, Currency::fromString(u"1.5"));  // 1,5 % a month, whatever the value
    EXPECT_EQ(p2.DataMoraJuros.toQDate(), kDia.addMonths(2).addDays(3));
    EXPECT_EQ(p2.TipoDiasProtesto(), diUteis);
    // ten working days on the row: the slip and the remittance say ten, whatever weekends the due
    // date falls before (Friday 10/04, Sunday 10/05); calendar days stay calendar days (the third)
    const struct {
        int indice;
        QDate protesto;
        int dias;
        const char* mensagem;
    } protestos[] = {
        {0, QDate(2026, 4, 24), 10, "Protestar no 10º dia útil após o vencimento"},
        {1, QDate(2026, 5, 22), 10, "Protestar no 10º dia útil após o vencimento"},
        {2, QDate(2026, 6, 15), 5, "Protestar em 5 dias corridos após o vencimento"},
    };
    for (const auto& c : protestos) {
        const RIDOzTitulo& t = *boleto.ListadeBoletos()[c.indice];
        EXPECT_EQ(t.DataProtesto().toQDate(), c.protesto) << c.indice;
        EXPECT_EQ(t.DiasDeProtesto(), c.dias) << c.indice;
        EXPECT_EQ(boleto.GerarMensagemPadraoProtesto(t), sv(c.mensagem)) << c.indice;
    }

    // a sale without slips has none
    EXPECT_TRUE(LotesDaVenda(bancoVenda(), n + 1000).empty());
}

TEST(BoletosDaVenda, PrintedThroughTheStationsEngineThenMailed)
{
    int primeiro = 0;
    const int n = vendaComBoletos(&primeiro);
    RIDOzBoleto boleto;
    ComponenteBoletoVenda componente(boleto);
    PedidoBoletosVenda pedido;
    pedido.agora = TDateTime::fromQDate(kDia);
    {
        report::CapturaImpressao captura;
        ASSERT_TRUE(ImprimirBoletosVenda(bancoVenda(), n, componente, pedido));
        ASSERT_EQ(captura.jobs.size(), 1u);  // one account, one job
        EXPECT_EQ(captura.jobs[0].paginas, 1);  // the booklet: three slips a page
        const QString texto = textoDoPdf(captura.jobs[0].pdf);
        for (int k = 1; k <= 3; ++k) EXPECT_TRUE(texto.contains(sv("%1-%2").arg(n).arg(k))) << k;
        EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
        EXPECT_EQ(boleto.VIRaBoletoFC(), nullptr);
    }

    // the mail: the customer's address proposed, the subject cancelled keeps its proposal
    CarteiroVenda carteiro;
    QStringList perguntas;
    EmailBoletosVenda email;
    email.servico = &carteiro;
    email.estacao = 1;
    email.entrada = [&](const QString& rotulo, const QString& proposta) -> std::optional<QString> {
        perguntas << rotulo + sv("=") + proposta;
        if (rotulo == sv("Assunto do Email")) return std::nullopt;
        if (rotulo == sv("Mensagem do Email")) return sv("Segue o carnê.");
        return proposta;
    };
    pedido.imprimir = false;
    pedido.email = &email;
    const QString assunto = AssuntoPadraoEmail(bancoVenda(), 1);
    ASSERT_TRUE(ImprimirBoletosVenda(bancoVenda(), n, componente, pedido));
    EXPECT_EQ(perguntas, (QStringList{sv("Email de destino=ana@exemplo.com.br"), sv("Assunto do Email=") + assunto,
                                      sv("Mensagem do Email=") + assunto}));
    ASSERT_EQ(carteiro.enviados, 1);
    EXPECT_EQ(carteiro.para, QStringList{sv("ana@exemplo.com.br")});
    EXPECT_EQ(carteiro.assunto, assunto);
    EXPECT_EQ(carteiro.anexos, QStringList{sv("%PDF")});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // the address cancelled: false, nothing mailed
    email.entrada = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
    EXPECT_FALSE(ImprimirBoletosVenda(bancoVenda(), n, componente, pedido));
    EXPECT_EQ(carteiro.enviados, 1);

    // a bank no kind names: the component's refusal shown, and it reaches the caller
    sqlVenda(sv("UPDATE contas SET nome_banco = 'BANCO QUE NAO EXISTE' WHERE codigo = 9901"));
    platform::ScriptedMessageBox caixas;
    pedido.email = nullptr;
    pedido.imprimir = true;
    report::CapturaImpressao captura;
    EXPECT_ANY_THROW(ImprimirBoletosVenda(bancoVenda(), n, componente, pedido));
    EXPECT_TRUE(captura.jobs.empty());
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.shown()[0].text.startsWith(sv("Ocorreu um erro no momento de efetuar a impressão dos boletos.")));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    // the same refusal told to the interlocutor the caller handed, not in a box of the sale's own
    platform::InterlocutorRoteiro quem;
    caixas.clear();
    EXPECT_ANY_THROW(ImprimirBoletosVenda(bancoVenda(), n, componente, pedido, quem));
    ASSERT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta).size(), 1u);
    EXPECT_TRUE(quem.falas()[0].texto.startsWith(sv("Ocorreu um erro no momento de efetuar a impressão dos boletos. \rErro: ")));
    for (const auto& m : caixas.shown()) EXPECT_FALSE(m.text.startsWith(sv("Ocorreu um erro no momento de efetuar")));
    sqlVenda(sv("UPDATE contas SET nome_banco = 'banco do BRASIL' WHERE codigo = 9901"));
}
