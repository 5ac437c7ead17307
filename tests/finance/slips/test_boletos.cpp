// Bank slips on a real database: the charges of the one builder, the creation from receivables
// (title numbers per account and portfolio, one slip for a list, refusals that leave nothing), the
// remittance file of a CNAB 400 and a 240 layout checked by position with its folder and name, the
// interest figure as the slip's text and each bank's record field read it, the
// return file settling the account's live slips once, and the paid-slip conference import.
#include "banking/print/conteudo.h"
#include "finance/slips/ajustes_boleto.h"
#include "finance/slips/conferencia_boletos.h"
#include "finance/slips/criacao_boletos.h"
#include "finance/slips/montador_boleto.h"
#include "finance/slips/remessa_boletos.h"
#include "finance/slips/retorno_boletos.h"
#include "finance/slips/ui/frm_boletos.h"
#include "platform/messagebox.h"
#include "platform/cp1252.h"
#include "shell/funcoes_sql.h"
#include "support/leitura_pdf.h"
#include "support/memoria.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <exception>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace Boletos;

namespace {

QSqlDatabase bancoBol()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("boletos_teste"));
    return db;
}

QVariant valorBol(const QString& sql, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(sql, p, bancoBol()); }
void sqlBol(const QString& sql, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(sql, p, bancoBol()); }

QString linhaBol(const QString& sql)
{
    QSqlQuery q(bancoBol());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, {});
    QStringList r;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
        r << c.join(u'|');
    }
    return r.join(u' ');
}

// A Bradesco account of the beneficiary the bank's return fixture names.
// The title-number counter is keyed by the account's numbers: each test gives its own.
int contaBol(const char* nomeBanco, const char* agencia, qint64 inicial, const char* numero)
{
    return valorBol(QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, digito_agencia, n_conta, "
                                   "digito_conta, codigo_cedente, codigo_convenio, pessoa, cpf_cnpj, nome_cidade, "
                                   "nome_estado, nosso_numero_inicial) VALUES ('PADARIA SAO JOAO LTDA', :b, :a, '5', "
                                   ":n, '6', '4455667', '4455667', 'J', '11.222.333/0001-81', 'SAO PAULO', 'SP', "
                                   ":i) RETURNING codigo"),
                    {{QStringLiteral(":b"), QString::fromLatin1(nomeBanco)},
                     {QStringLiteral(":a"), QString::fromLatin1(agencia)},
                     {QStringLiteral(":i"), inicial},
                     {QStringLiteral(":n"), QString::fromLatin1(numero)}})
        .toInt();
}

void estacaoBol(int cnab, const QString& pasta)
{
    sqlBol(QStringLiteral("DELETE FROM parametros_boleto WHERE estacao = 1"));
    sqlBol(QStringLiteral("INSERT INTO parametros_boleto (estacao, cnab, path_bancos, carteira) VALUES (1, :c, :p, '09')"),
           {{QStringLiteral(":c"), cnab}, {QStringLiteral(":p"), pasta}});
    sqlBol(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 1"));
    sqlBol(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_razaosocial, emitente_nomefantasia, "
                          "emitente_logradouro, emitente_bairro, emitente_cep, emitente_telefone) VALUES (1, 1, "
                          "'PADARIA SAO JOAO LTDA', 'PADARIA SAO JOAO', 'RUA A', 'CENTRO', '01310-100', '1133334444')"));
}

int clienteBol(int codigo)
{
    sqlBol(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, endereco, numero, bairro, nome_cidade, "
                          "nome_estado, cep, email) VALUES (:c, 'JOSE DA SILVA', 'F', '123.456.789-09', 'RUA DAS FLORES', "
                          "'10', 'CENTRO', 'CAMPINAS', 'SP', '13010-050', 'jose@exemplo.com.br') ON CONFLICT DO NOTHING"),
           {{QStringLiteral(":c"), codigo}});
    return codigo;
}

int receberBol(int cliente, const char* valor, const QDate& venc, int documento = 0, const char* abc = "1/1")
{
    return valorBol(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, "
                                   "abc, valor, recebido, gerar_boleto, historico) VALUES (:c, 'JOSE DA SILVA', :e, :v, "
                                   ":d, :a, CAST(:x AS numeric), 'N', 'N', 'VENDA A PRAZO') RETURNING lancamento"),
                    {{QStringLiteral(":c"), cliente},
                     {QStringLiteral(":e"), venc.addDays(-30)},
                     {QStringLiteral(":v"), venc},
                     {QStringLiteral(":d"), documento > 0 ? QVariant(documento) : QVariant(QMetaType(QMetaType::Int))},
                     {QStringLiteral(":a"), QString::fromLatin1(abc)},
                     {QStringLiteral(":x"), QString::fromLatin1(valor)}})
        .toInt();
}

ReceberCandidato candidatoBol(int lancamento)
{
    const auto lista = Candidatos(bancoBol(), {QDate(2000, 1, 1), QDate(2100, 1, 1), 0, false, DatasCandidatos::Periodo, {}});
    for (const auto& c : lista)
        if (c.lancamento == lancamento) return c;
    ADD_FAILURE() << "candidato " << lancamento << " não listado";
    return {};
}

PedidoCriacao pedidoBol(int conta, std::initializer_list<int> receber, bool umBoleto, const char* carteira = "09")
{
    PedidoCriacao p;
    for (int r : receber) p.lista.push_back(candidatoBol(r));
    p.umBoleto = umBoleto;
    p.vencimento = QDate(2024, 5, 10);
    p.ajustes = PadroesDaEstacao(bancoBol(), 1);
    p.ajustes.codigoConta = conta;
    p.ajustes.carteira = QString::fromLatin1(carteira);
    p.estacao = 1;
    p.hoje = QDate(2024, 4, 30);
    return p;
}

// The station's slip settings on the layout, no live slip left by an earlier test.
void mesaBol(const QTemporaryDir& pasta, int cnab = 400)
{
    estacaoBol(cnab, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
}

// A new remittance of station 1 at that moment, without the slips' PDF.
PedidoRemessa remessaBol(const TDateTime& agora)
{
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = agora;
    r.pdf = false;
    return r;
}

// The account the bank tests' Bradesco return names, its counter started again so that its first
// slip is the file's liquidated title (number 10).
int contaDoRetornoBradesco(const QTemporaryDir& pasta)
{
    mesaBol(pasta);
    sqlBol(QStringLiteral("DELETE FROM nosso_numero WHERE numero_conta = '12345'"));
    return contaBol("BRADESCO", "1234", 9, "12345");
}

// `fn` on a connection through a relay that loses the answer of the COMMIT after `cortar` is called
// (once, checked).
void comRespostaPerdida(const QString& nome, const std::function<void(QSqlDatabase, const std::function<void()>&)>& fn)
{
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams params = proxy.Parametros();
    {
        QSqlDatabase db = qvrtest::openConnection(nome, &params);
        fn(db, [&] { proxy.CortarProximoCommit(); });
        EXPECT_EQ(proxy.Cortes(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// What a run whose commit's answer was lost gave back; an error it threw is a failure.
template <typename Fn>
auto semErroGravado(Fn&& fn) -> decltype(fn())
{
    decltype(fn()) r{};
    try {
        r = fn();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "o que foi gravado foi dado como falha: " << e.what();
    }
    return r;
}

// `fn` of stations 1 and 2 at once, each on a connection of its own (fn catches what it throws).
void duasEstacoes(const QString& prefixo, const std::function<void(QSqlDatabase, int)>& fn)
{
    const auto estacao = [&](int n) {
        const QString nome = prefixo + QString::number(n);
        {
            QSqlDatabase db = qvrtest::openConnection(nome);
            fn(db, n);
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    };
    std::thread a(estacao, 1), b(estacao, 2);
    a.join();
    b.join();
}

QStringList linhasArquivo(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    QStringList l = Cp1252::decode(f.readAll()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
}

}  // namespace

TEST(BoletosEncargos, ChargesOfTheSettings)
{
    const QDate venc(2024, 5, 10);
    struct Caso {
        const char* nome;
        void (*ajustar)(AjustesBoleto&);
        const char* valor;
        const char* desconto;
        QDate dataDesconto;
        const char* juros;
        RIDOzCodigoJuros codigo;
        QDate dataJuros, dataProtesto;
        const char* multa;
    } casos[] = {
        {"5 em reais", [](AjustesBoleto& a) { a.desconto = D("5"); a.descontoEmReais = true; a.diasDesconto = 3; }, "200",
         "5", QDate(2024, 5, 7), "0", cjTaxaMensal, {}, {}, "0"},
        {"5 %", [](AjustesBoleto& a) { a.desconto = D("5"); }, "200", "10", venc, "0", cjTaxaMensal, {}, {}, "0"},
        {"mora 2 % ao mês", [](AjustesBoleto& a) { a.jurosMora = D("2"); a.multa = D("2"); a.diasMulta = 1; }, "200",
         "0", {}, "2", cjTaxaMensal, QDate(2024, 5, 11), {}, "2"},
        {"juros sem multa", [](AjustesBoleto& a) { a.jurosMora = D("2"); a.diasMulta = 1; }, "200", "0", {}, "2",
         cjTaxaMensal, QDate(2024, 5, 11), {}, "0"},
        {"dias_multa 0: nada", [](AjustesBoleto& a) { a.jurosMora = D("2"); a.multa = D("2"); }, "200", "0", {}, "0",
         cjTaxaMensal, {}, {}, "0"},
        // due on a Friday: five working days end on the next Friday, five calendar days on Wednesday
        {"protesto 5 dias úteis", [](AjustesBoleto& a) { a.diasProtesto = 5; }, "200", "0", {}, "0", cjTaxaMensal,
         {}, QDate(2024, 5, 17), "0"},
        {"protesto 5 dias corridos", [](AjustesBoleto& a) { a.diasProtesto = 5; a.tipoDiasProtesto = u'C'; }, "200", "0",
         {}, "0", cjTaxaMensal, {}, QDate(2024, 5, 15), "0"},
        {"protesto 0", [](AjustesBoleto& a) { a.diasProtesto = 0; }, "200", "0", {}, "0", cjTaxaMensal, {}, {}, "0"},
    };
    for (const Caso& c : casos) {
        AjustesBoleto a;
        c.ajustar(a);
        const Encargos e = CalcularEncargos(a, C(c.valor), venc);
        EXPECT_EQ(e.desconto, C(c.desconto)) << c.nome;
        EXPECT_EQ(e.dataDesconto, c.dataDesconto) << c.nome;
        EXPECT_EQ(e.juros, C(c.juros)) << c.nome;
        EXPECT_EQ(e.codigoJuros, c.codigo) << c.nome;
        EXPECT_EQ(e.dataJuros, c.dataJuros) << c.nome;
        EXPECT_EQ(e.dataProtesto, c.dataProtesto) << c.nome;
        EXPECT_EQ(e.multa, D(c.multa)) << c.nome;
    }
    // as typed: each bank's record pads it to its own field
    EXPECT_EQ(CodigoInstrucao(QString()), "");
    EXPECT_EQ(CodigoInstrucao(QStringLiteral(" 7 ")), "7");
    EXPECT_EQ(CodigoInstrucao(QStringLiteral("123")), "12");
    EXPECT_EQ(TipoCobrancaDoBanco(QStringLiteral("BANCO DO BRASIL")), cobBancoDoBrasil);
    EXPECT_EQ(TipoCobrancaDoBanco(QStringLiteral("bradesco sicoob")), cobBradescoSICOOB);
    EXPECT_EQ(TipoCobrancaDoBanco(QStringLiteral("BANCO QUALQUER")), -1);
    EXPECT_EQ(PastaDoBanco(QStringLiteral("../BRA/DESCO\\")), "BRADESCO");
    EXPECT_EQ(PastaDoBanco(QStringLiteral("..")), "BANCO");
}

namespace {

// The lines of a remittance of the component's titles, in memory.
QStringList remessaJuros(RIDOzBoleto& b, RIDOzLayoutRemessa layout)
{
    b.LayoutRemessa = layout;
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    b.GerarRemessaStream(1, buf);
    QStringList l = Cp1252::decode(buf.data()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
}

// The first line of a CNAB 240 remittance whose segment (position 14) is the letter.
QString segmentoJuros(const QStringList& l, QChar letra)
{
    for (const QString& x : l)
        if (x.size() == 240 && x.at(7) == u'3' && x.at(13) == letra) return x;
    return {};
}

// The beneficiary and the titles of the interest tables below: due on venc, issued 30 days before,
// the settings' rate a month when given.
Beneficiario beneficiarioDeJuros()
{
    Beneficiario ced;
    ced.agencia = QStringLiteral("1234");
    ced.digitoAgencia = QStringLiteral("5");
    ced.conta = QStringLiteral("12345");
    ced.digitoConta = QStringLiteral("6");
    ced.convenio = ced.codigoCedente = QStringLiteral("4455667");
    ced.cpfCnpj = QStringLiteral("11.222.333/0001-81");
    ced.nome = QStringLiteral("PADARIA SAO JOAO LTDA");
    ced.cidade = QStringLiteral("SAO PAULO");
    ced.uf = QStringLiteral("SP");
    ced.cep = QStringLiteral("01310-100");
    return ced;
}

RIDOzTitulo& tituloDeJuros(MontadorBoleto& m, const QString& carteira, const char* mora, const char* valor, const QDate& venc,
                           const TDateTime& agora, qint64 nn)
{
    AjustesBoleto a;
    a.carteira = carteira;
    a.diasMulta = 1;
    if (mora) a.jurosMora = D(mora);
    DadosTitulo d;
    d.vencimento = venc;
    d.emissao = venc.addDays(-30);
    d.numeroDocumento = QStringLiteral("77-%1").arg(nn);
    d.nossoNumero = nn;
    d.valor = C(valor);
    d.pagador = {u'F', QStringLiteral("JOSE DA SILVA"), QStringLiteral("12345678909"), QStringLiteral("RUA DAS FLORES"),
                 QStringLiteral("10"), {}, QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"),
                 QStringLiteral("13010-050"), {}, {}};
    return m.Adicionar(a, d, agora);
}

}  // namespace

// The settings' Mora is a rate a month and the title carries it as stored: the slip reads it
// "% ao mês", a 240 record sends the code "2" with the rate, and a CNAB 400 field that takes the
// amount of one day gets value × rate ÷ 100 ÷ 30. A title with an amount a day keeps it everywhere.
TEST(BoletosJuros, RateOnTheSlipAndEachRecordFieldAsItsBankReadsIt)
{
    struct Caso {
        const char* nome;
        const char* valor;
        const char* mora;    // the settings' rate a month; nullptr: the title gets an amount a day
        const char* diaria;  // that amount
        const char* texto;   // the slip's interest line
        const char* codigo240, *juros240;  // Bradesco's and Cresol's 240 segment P: 118 and 127-141
        const char* juros400;              // Itaú 400 detail 161-173, an amount a day
    } casos[] = {
        {"1 % de 14,00", "14.00", "1", nullptr,
         "Cobrar juros de 1% ao mês de atraso para pagamento a partir de 11/05/2024.", "2", "000000000000100",
         "0000000000000"},  // 0,0047 a day: below half a cent
        {"1,5 % de 300,00", "300.00", "1.5", nullptr,
         "Cobrar juros de 1,5% ao mês de atraso para pagamento a partir de 11/05/2024.", "2", "000000000000150",
         "0000000000015"},
        {"2 % de 150,75", "150.75", "2", nullptr,
         "Cobrar juros de 2% ao mês de atraso para pagamento a partir de 11/05/2024.", "2", "000000000000200",
         "0000000000010"},  // 0,1005 a day
        {"R$ 0,50 por dia", "200.00", nullptr, "0.50",
         "Cobrar juros de R$ 0,50 por dia de atraso para pagamento a partir de 11/05/2024.", "1", "000000000000050",
         "0000000000050"},
    };
    const QDate venc(2024, 5, 10);
    const TDateTime agora = TDateTime::encodeDateTime(2024, 4, 30, 9, 0);
    Beneficiario ced = beneficiarioDeJuros();
    // Cresol's own table of interest codes takes only an amount a day or a rate a month.
    for (const char* banco : {"BRADESCO", "BANCO CRESOL", "ITAU"}) {
        RIDOzBoleto b;
        MontadorBoleto m(b);
        m.Preparar(QString::fromLatin1(banco), QStringLiteral("Padrao"), ced);
        qint64 nn = 0;
        for (const Caso& c : casos) {
            RIDOzTitulo& t = tituloDeJuros(m, QLatin1String(banco) == QLatin1String("ITAU") ? QStringLiteral("109") : QStringLiteral("09"),
                                           c.mora, c.valor, venc, agora, ++nn);
            if (c.mora) {
                EXPECT_EQ(t.ValorMoraJuros, C(c.mora)) << c.nome;  // the rate as stored, not an amount
            } else {
                t.CodigoMoraJuros = cjValorDia;
                t.ValorMoraJuros = C(c.diaria);
                t.DataMoraJuros = TDateTime::fromQDate(venc.addDays(1));
            }
            EXPECT_EQ(b.GerarMensagemPadraoJuros(t), QString::fromUtf8(c.texto)) << c.nome;
            EXPECT_EQ(b.Banco().BancoClass()->DefineCodigoMoraJuros(t), QLatin1String(c.codigo240)) << c.nome;
        }
        if (QLatin1String(banco) != QLatin1String("ITAU")) {
            const QStringList l = remessaJuros(b, c240);
            int i = 0;
            for (const QString& x : l) {
                if (x.size() != 240 || x.at(7) != u'3' || x.at(13) != u'P') continue;
                ASSERT_LT(i, 4) << banco;
                EXPECT_EQ(x.mid(117, 1), QLatin1String(casos[i].codigo240)) << banco << " " << casos[i].nome;
                EXPECT_EQ(x.mid(118, 8), "11052024") << casos[i].nome;
                EXPECT_EQ(x.mid(126, 15), QLatin1String(casos[i].juros240)) << banco << " " << casos[i].nome;
                ++i;
            }
            EXPECT_EQ(i, 4) << banco;
            EXPECT_FALSE(segmentoJuros(l, u'Q').isEmpty()) << banco;
        } else {
            const QStringList l = remessaJuros(b, c400);
            ASSERT_EQ(l.size(), 6);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(l[i + 1].size(), 400);
                EXPECT_EQ(l[i + 1].mid(160, 13), QLatin1String(casos[i].juros400)) << casos[i].nome;
            }
        }
    }
}

// The place of payment: the settings' message when typed, else the bank's own text, never blank.
TEST(BoletosMontador, PlaceOfPaymentIsTheMessageOrTheBanksOwn)
{
    const QDate venc(2024, 5, 10);
    const TDateTime agora = TDateTime::encodeDateTime(2024, 4, 30, 9, 0);
    RIDOzBoleto b;
    MontadorBoleto m(b);
    m.Preparar(QStringLiteral("BRADESCO"), QStringLiteral("Padrao"), beneficiarioDeJuros());
    const QString doBanco = b.Banco().LocalPagamento();
    ASSERT_FALSE(doBanco.trimmed().isEmpty());
    struct Caso {
        const char* mensagem;
        QString esperado;
    } casos[] = {{"", doBanco}, {"   ", doBanco}, {"PAGAVEL EM QUALQUER BANCO", QStringLiteral("PAGAVEL EM QUALQUER BANCO")}};
    qint64 nn = 0;
    for (const Caso& c : casos) {
        AjustesBoleto a;
        a.carteira = QStringLiteral("09");
        a.localPagamento = QString::fromLatin1(c.mensagem);
        DadosTitulo d;
        d.vencimento = venc;
        d.emissao = venc.addDays(-30);
        d.numeroDocumento = QStringLiteral("78-%1").arg(++nn);
        d.nossoNumero = nn;
        d.valor = C("24.90");
        d.pagador = {u'F', QStringLiteral("JOSE DA SILVA"), QStringLiteral("12345678909"), QStringLiteral("RUA DAS FLORES"),
                     QStringLiteral("10"), {}, QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"),
                     QStringLiteral("13010-050"), {}, {}};
        EXPECT_EQ(m.Adicionar(a, d, agora).LocalPagamento, c.esperado) << '"' << c.mensagem << '"';
    }
}

// The same titles in the banks whose interest field is read by a code of their own: a field read as
// an amount a day gets value × rate ÷ 100 ÷ 30, one read as a rate gets the rate, one read as an
// amount a month gets value × rate ÷ 100, each beside the code that says so.
TEST(BoletosJuros, EachBankFieldBesideItsCodeAmountOrRate)
{
    struct Caso {
        const char* nome;
        const char* valor;
        const char* mora;  // the settings' rate a month; nullptr: an amount a day of 0,50
        bool mensal;       // the title marks its rate cjValorMensal
    } casos[] = {
        {"1 % de 14,00", "14.00", "1", false},
        {"1,5 % de 300,00", "300.00", "1.5", false},
        {"2 % de 150,75", "150.75", "2", false},
        {"R$ 0,50 por dia", "200.00", nullptr, false},
        {"2 % de 150,75 marcado mensal", "150.75", "2", true},
    };
    struct Campo {
        int inicio, tamanho;
        std::vector<const char*> esperado;  // one per case
    };
    struct Banco {
        const char* nome;
        const char* agencia, *carteira;
        RIDOzLayoutRemessa layout;
        QChar segmento;  // 240: the segment whose fields are checked
        const char* detalhe;  // 400: how the bank's title record begins
        std::vector<Campo> campos;
        void (*ajustar)(RIDOzTitulo&) = nullptr;  // what the caller sets on every title besides
    } bancos[] = {
        // kind "A" (amount) at 19, the amount a day at 161-173
        {"SICRED", "1234", "1", c400, QChar(), "1",
         {{19, 1, {"A", "A", "A", "A", "A"}},
          {161, 13, {"0000000000000", "0000000000015", "0000000000010", "0000000000050", "0000000000010"}}}},
        // kind "B" (percentage): the rate a month, an amount a day as 30 × 0,50 × 100 ÷ 200
        {"SICRED", "1234", "1", c400, QChar(), "1",
         {{19, 1, {"B", "B", "B", "B", "B"}},
          {161, 13, {"0000000000100", "0000000000150", "0000000000200", "0000000000750", "0000000000200"}}},
         [](RIDOzTitulo& t) { t.setCodigoMora(QStringLiteral("B")); }},
        // code 105 pairs with 161-173: "2" the rate a month, "1" the amount a day, "3" the amount a month
        {"UNICRED ES", "1234", "1", c400, QChar(), "1",
         {{105, 1, {"2", "2", "2", "1", "3"}},
          {161, 13, {"0000000000100", "0000000000150", "0000000000200", "0000000000050", "0000000000302"}}}},
        // code "50": the amount a day at 224-237
        {"BRB", "123", "1", c400, QChar(), "01",
         {{222, 2, {"50", "50", "50", "50", "50"}},
          {224, 14, {"00000000000000", "00000000000015", "00000000000010", "00000000000050", "00000000000010"}}}},
        // the code the figure calls for, the rate with "2" and the amount a day with "1"
        {"BTG PACTUAL", "1234", "1", c240, u'P', "",
         {{118, 1, {"2", "2", "2", "1", "2"}},
          {127, 15, {"000000000000100", "000000000000150", "000000000000200", "000000000000050", "000000000000200"}}}},
        // the fixed code "1": the amount a day
        {"CITI BANK", "1234", "1", c240, u'P', "",
         {{118, 1, {"1", "1", "1", "1", "1"}},
          {127, 15, {"000000000000000", "000000000000015", "000000000000010", "000000000000050", "000000000000010"}}}},
        // the CNAB 400 details without a code of their own: the amount a day
        {"BIC BANCO", "1234", "09", c400, QChar(), "1",
         {{161, 13, {"0000000000000", "0000000000015", "0000000000010", "0000000000050", "0000000000010"}}}},
        {"BANCO CRESOL", "1234", "09", c400, QChar(), "1",
         {{161, 13, {"0000000000000", "0000000000015", "0000000000010", "0000000000050", "0000000000010"}}}},
    };
    const QDate venc(2024, 5, 10);
    const TDateTime agora = TDateTime::encodeDateTime(2024, 4, 30, 9, 0);
    Beneficiario ced = beneficiarioDeJuros();
    ced.codigoCedente = QStringLiteral("12345");
    ced.modalidade = QStringLiteral("1");
    ced.codigoTransmissao = QStringLiteral("1234567890");  // Bic's files carry it
    for (const Banco& banco : bancos) {
        RIDOzBoleto b;
        MontadorBoleto m(b);
        ced.agencia = QString::fromLatin1(banco.agencia);
        m.Preparar(QString::fromLatin1(banco.nome), QStringLiteral("Padrao"), ced);
        qint64 nn = 0;
        for (const Caso& c : casos) {
            RIDOzTitulo& t = tituloDeJuros(m, QString::fromLatin1(banco.carteira), c.mora, c.valor, venc, agora, ++nn);
            if (!c.mora) {
                t.CodigoMoraJuros = cjValorDia;
                t.ValorMoraJuros = C("0.50");
                t.DataMoraJuros = TDateTime::fromQDate(venc.addDays(1));
            } else if (c.mensal) {
                t.CodigoMoraJuros = cjValorMensal;
            }
            if (banco.ajustar) banco.ajustar(t);
        }
        QStringList linhas;
        try {
            linhas = remessaJuros(b, banco.layout);
        } catch (const std::exception& e) {
            ADD_FAILURE() << banco.nome << ": " << e.what();
            continue;
        }
        QStringList registros;
        for (const QString& x : linhas) {
            if (banco.layout == c240 ? x.size() == 240 && x.at(7) == u'3' && x.at(13) == banco.segmento
                                     : x.size() == 400 && x.startsWith(QLatin1String(banco.detalhe)))
                registros.append(x);
        }
        ASSERT_EQ(registros.size(), int(std::size(casos))) << banco.nome << "\n" << linhas.join(u'\n').toStdString();
        for (int i = 0; i < registros.size(); ++i)
            for (const Campo& f : banco.campos)
                EXPECT_EQ(registros[i].mid(f.inicio - 1, f.tamanho).toStdString(), f.esperado[size_t(i)])
                    << banco.nome << " " << f.inicio << " " << casos[i].nome;
    }
}

// The payer's address line: one blank between the number and the dash when there is no complement.
TEST(BoletosPagador, AddressLineWithAndWithoutComplement)
{
    RIDOzSacado s;
    s.Logradouro = QStringLiteral("RUA DAS FLORES");
    s.Numero = QStringLiteral("10");
    s.Bairro = QStringLiteral("CENTRO");
    s.Cidade = QStringLiteral("CAMPINAS");
    s.UF = QStringLiteral("SP");
    s.CEP = QStringLiteral("13010050");
    EXPECT_EQ(ConteudoBoleto::EnderecoPagador(s), "RUA DAS FLORES 10 - CENTRO, CAMPINAS / SP - 13010050");
    s.Complemento = QStringLiteral("APTO 3");
    EXPECT_EQ(ConteudoBoleto::EnderecoPagador(s), "RUA DAS FLORES 10 APTO 3 - CENTRO, CAMPINAS / SP - 13010050");
}

TEST(BoletosCriacao, NumbersPerAccountAndPortfolioAndOneSlipForAList)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    const int conta = contaBol("BRADESCO", "1234", 100, "22222");
    const int cli = clienteBol(501);
    const QDate v(2024, 5, 10);
    const int a = receberBol(cli, "10.00", v), b = receberBol(cli, "20.00", v), c = receberBol(cli, "30.50", v);

    // One slip for the list: one row, one number, every receivable linked to it.
    PedidoCriacao pedidoUm = pedidoBol(conta, {a, b, c}, true);
    pedidoUm.vencimento = QDate(2024, 6, 15);  // typed; the receivables fall due on 10/05
    const ResultadoCriacao um = CriarBoletos(bancoBol(), pedidoUm);
    ASSERT_EQ(um.boletos.size(), 1u);
    EXPECT_EQ(um.nossosNumeros, std::vector<qint64>{101});
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT boleto_referencia = %1, nosso_numero, gerar_boleto FROM receber WHERE "
                                      "lancamento IN (%2, %3, %4) ORDER BY lancamento")
                           .arg(um.boletos[0]).arg(a).arg(b).arg(c)),
              "true|101|S true|101|S true|101|S");
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT gerar_um_boleto, vencimento, sacado_cnpjcpf, cedente_cpf_cnpj, "
                                      "cedente_cep, sacado_cep FROM boletos WHERE lancamento = %1").arg(um.boletos[0])),
              "true|2024-06-15|12345678909|11222333000181|01310100|13010050");
    const auto lotes = LerLotes(bancoBol(), ModoLeitura::Avulsa, 0, um.boletos);
    ASSERT_EQ(lotes.size(), 1u);
    ASSERT_EQ(lotes[0].titulos.size(), 1u);
    EXPECT_EQ(lotes[0].titulos[0].dados.valor, C("60.50"));
    EXPECT_EQ(lotes[0].titulos[0].dados.numeroDocumento, QString::number(um.boletos[0]));
    EXPECT_EQ(lotes[0].titulos[0].dados.vencimento, QDate(2024, 6, 15));  // the remittance carries the typed date

    // One slip each: consecutive numbers; another portfolio starts again from the account's first.
    const int d = receberBol(cli, "40.00", v), e = receberBol(cli, "50.00", v.addMonths(1)), f = receberBol(cli, "60.00", v);
    const ResultadoCriacao cada = CriarBoletos(bancoBol(), pedidoBol(conta, {d, e}, false));
    EXPECT_EQ(cada.nossosNumeros, (std::vector<qint64>{102, 103}));
    EXPECT_EQ(cada.boletos.size(), 2u);
    const ResultadoCriacao outra = CriarBoletos(bancoBol(), pedidoBol(conta, {f}, false, "06"));
    EXPECT_EQ(outra.nossosNumeros, std::vector<qint64>{101});

    // A receivable put on a slip meanwhile: refused by name, nothing written, no orphan slip row.
    const int g = receberBol(cli, "70.00", v), h = receberBol(cli, "80.00", v);
    PedidoCriacao p = pedidoBol(conta, {g, h}, true);
    sqlBol(QStringLiteral("UPDATE receber SET gerar_boleto = 'S' WHERE lancamento = %1").arg(h));
    const int antes = valorBol(QStringLiteral("SELECT COUNT(*) FROM boletos")).toInt();
    try {
        CriarBoletos(bancoBol(), p);
        ADD_FAILURE() << "aceito";
    } catch (const ECriacaoBoleto& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("A conta Nº %1 já está em outro boleto; atualize a lista.").arg(h));
    }
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COUNT(*) FROM boletos")).toInt(), antes);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT gerar_boleto, COALESCE(boleto_referencia, 0) FROM receber WHERE lancamento "
                                      "= %1").arg(g)),
              "N|0");
    // Refused before anything: no account, an empty list, no due date.
    PedidoCriacao semConta = pedidoBol(conta, {g}, true);
    semConta.ajustes.codigoConta = 0;
    PedidoCriacao vazio = pedidoBol(conta, {}, true);
    PedidoCriacao semData = pedidoBol(conta, {g}, true);
    semData.vencimento = QDate();
    for (const auto& [pedido, msg] : {std::pair{semConta, "Selecione a conta bancária do boleto!"},
                                      std::pair{vazio, "Lista de boletos á serem gerados está vazia, impossível continuar!"},
                                      std::pair{semData, "Vencimento não foi informado!"}}) {
        try {
            CriarBoletos(bancoBol(), pedido);
            ADD_FAILURE() << msg;
        } catch (const ECriacaoBoleto& ex) {
            EXPECT_EQ(ex.Message(), QString::fromUtf8(msg));
        }
    }
    // Old releases left gerar_boleto empty off a slip: still offered.
    sqlBol(QStringLiteral("UPDATE receber SET gerar_boleto = NULL WHERE lancamento = %1").arg(g));
    EXPECT_EQ(candidatoBol(g).lancamento, g);
}

// The COMMIT's answer of a creation lost on the way: the server stored the slips, so the run gives
// them back (for the print it offers) rather than an error; the list tried again is refused.
TEST(BoletosCriacao, ARunWhoseCommitAnswerIsLostGivesItsSlips)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    const int conta = contaBol("BRADESCO", "1234", 300, "88888");
    const int cli = clienteBol(510);
    const int a = receberBol(cli, "12.00", QDate(2024, 5, 10)), b = receberBol(cli, "13.00", QDate(2024, 6, 10));
    const PedidoCriacao p = pedidoBol(conta, {a, b}, false);
    comRespostaPerdida(QStringLiteral("criacao_proxy"), [&](QSqlDatabase db, const std::function<void()>& cortar) {
        cortar();
        const ResultadoCriacao r = semErroGravado([&] { return CriarBoletos(db, p); });
        ASSERT_EQ(r.boletos.size(), 2u);
        EXPECT_EQ(r.nossosNumeros, (std::vector<qint64>{301, 302}));
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT boleto_referencia, nosso_numero, gerar_boleto FROM receber WHERE lancamento "
                                          "IN (%1, %2) ORDER BY lancamento")
                               .arg(a)
                               .arg(b)),
                  QStringLiteral("%1|301|S %2|302|S").arg(r.boletos[0]).arg(r.boletos[1]));
        EXPECT_THROW(CriarBoletos(db, p), ECriacaoBoleto);
    });
}

TEST(BoletosConfiguracao, DefaultsRowSourceAndRefusalWithoutAccount)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    const int conta = contaBol("BRADESCO", "1234", 0, "22223");
    sqlBol(QStringLiteral("UPDATE contas SET mensagem_local_pagamento = 'PAGAVEL EM QUALQUER BANCO' WHERE codigo = %1").arg(conta));
    sqlBol(QStringLiteral("UPDATE parametros_boleto SET especie = 'DS', dias_protesto = 7 WHERE estacao = 1"));
    sqlBol(QStringLiteral("DROP TABLE IF EXISTS tmpboleto_1; CREATE TABLE tmpboleto_1 (LIKE boletos INCLUDING DEFAULTS)"));
    FonteAjustesTabela fonte = FonteAjustesTabela::TrabalhoDaVenda(bancoBol(), 1);
    ConfiguracaoBoleto dlg(bancoBol(), 1, fonte);
    dlg.Mostrar();
    EXPECT_EQ(dlg.ajustes.codigoConta, 0);
    EXPECT_EQ(dlg.ajustes.especie, "DS");
    EXPECT_EQ(dlg.ajustes.diasProtesto, 7);
    EXPECT_EQ(dlg.ajustes.modalidade, "01");
    EXPECT_EQ(dlg.Confirmar(), "Selecione a conta bancária do boleto!");
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COUNT(*) FROM tmpboleto_1")).toInt(), 0);
    dlg.ajustes.localPagamento = QStringLiteral("DIGITADO");
    dlg.ContaEscolhida(conta);
    EXPECT_EQ(dlg.ajustes.localPagamento, "PAGAVEL EM QUALQUER BANCO");
    EXPECT_EQ(dlg.Confirmar(), QString());
    dlg.ajustes.diasMulta = 2;
    EXPECT_EQ(dlg.Confirmar(), QString());
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT codigo_conta = %1, especie, dias_protesto, dias_multa FROM tmpboleto_1").arg(conta)),
              "true|DS|7|2");
    sqlBol(QStringLiteral("DROP TABLE tmpboleto_1"));
}

TEST(BoletosRemessa, Cnab400FileByPositionFolderAndNameThenRepeated)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BRADESCO", "1234", 0, "33333");
    const int outra = contaBol("BRADESCO", "1234", 500, "44444");
    const int cli = clienteBol(502);
    const int a = receberBol(cli, "150.75", QDate(2024, 5, 10)), b = receberBol(cli, "80.00", QDate(2024, 6, 10));
    auto p = pedidoBol(conta, {a}, false);
    p.ajustes.jurosMora = D("2");
    p.ajustes.diasMulta = 1;
    CriarBoletos(bancoBol(), p);
    CriarBoletos(bancoBol(), pedidoBol(outra, {b}, false));
    sqlBol(QStringLiteral("SELECT setval(pg_get_serial_sequence('remessas', 'lancamento'), 56)"));

    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 3, 15, 10, 30);
    r.pastaPadrao = pasta.filePath(QStringLiteral("padrao"));
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    EXPECT_EQ(res.numero, 57);
    EXPECT_EQ(res.titulos, 2);
    ASSERT_EQ(res.arquivos.size(), 2u);
    const QString rem = pasta.path() + QStringLiteral("/Remessa/BRADESCO/32024/57.rem");
    EXPECT_EQ(res.arquivos[0].remessa, rem);
    EXPECT_EQ(res.arquivos[0].pdf, pasta.path() + QStringLiteral("/Pdf/BRADESCO/32024/57_32024.pdf"));
    EXPECT_EQ(res.arquivos[1].remessa, pasta.path() + QStringLiteral("/Remessa/BRADESCO_%1/32024/57.rem").arg(outra));
    EXPECT_TRUE(QFileInfo(res.arquivos[0].pdf).size() > 1000);
    const QStringList l = linhasArquivo(rem);
    ASSERT_EQ(l.size(), 3);
    for (const QString& x : l) EXPECT_EQ(x.size(), 400);
    EXPECT_EQ(l[0].mid(76, 18), "237BRADESCO       ");
    EXPECT_EQ(l[0].mid(110, 7), "0000057");
    EXPECT_EQ(l[1].mid(70, 11), "00000000001");
    EXPECT_EQ(l[1].mid(120, 19), "1005240000000015075");
    EXPECT_EQ(l[1].mid(160, 13), "0000000000010");  // interest a day: 2 % of 150,75 a month over 30 days
    EXPECT_EQ(valorBol(QStringLiteral("SELECT total_boletos_gerados FROM remessas WHERE lancamento = 57")).toInt(), 2);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT b.remessa_gerada, b.numero_remessa, r.boleto_gerado FROM boletos b JOIN "
                                      "receber r ON r.boleto_referencia = b.lancamento WHERE r.lancamento = %1").arg(a)),
              "S|57|S");

    // Nothing left to send: refused, no remittance row.
    EXPECT_THROW(GerarRemessa(bancoBol(), r), ERemessaBoleto);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT max(lancamento) FROM remessas")).toInt(), 57);
    // Repeated after one receivable was received: that title is left out; an unknown number is refused.
    QFile::remove(rem);
    sqlBol(QStringLiteral("UPDATE receber SET recebido = 'S' WHERE lancamento = %1").arg(b));
    PedidoRemessa rep = r;
    rep.repetir = 57;
    const ResultadoRemessa res2 = GerarRemessa(bancoBol(), rep);
    EXPECT_EQ(res2.titulos, 1);
    EXPECT_EQ(linhasArquivo(rem).size(), 3);
    rep.repetir = 99;
    try {
        GerarRemessa(bancoBol(), rep);
        ADD_FAILURE() << "aceito";
    } catch (const ERemessaBoleto& e) {
        EXPECT_EQ(e.Message(), "Nenhum boleto em aberto tem a remessa Nº 99.");
    }
}

// The desk's three views as the user clicks them: what the next remittance takes (shown first),
// what a remittance took, everything; the count and "&Confirmar" always follow what is still to send,
// and confirming from another view shows the slips it sends before asking.
TEST(BoletosMesa, ViewsOfNotSentSentAndAllSlips)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BRADESCO", "1234", 900, "35353");
    const int cli = clienteBol(503);
    const int a = receberBol(cli, "10.00", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 4, 30, 9, 0);
    r.pastaPadrao = pasta.path();
    const int numero = GerarRemessa(bancoBol(), r).numero;
    const int b = receberBol(cli, "20.00", QDate(2024, 6, 10)), c = receberBol(cli, "30.00", QDate(2024, 7, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {b}, false));
    CriarBoletos(bancoBol(), pedidoBol(conta, {c}, false));
    const int boletoA = valorBol(QStringLiteral("SELECT boleto_referencia FROM receber WHERE lancamento = %1").arg(a)).toInt();
    const int boletoB = valorBol(QStringLiteral("SELECT boleto_referencia FROM receber WHERE lancamento = %1").arg(b)).toInt();
    const int boletoC = valorBol(QStringLiteral("SELECT boleto_referencia FROM receber WHERE lancamento = %1").arg(c)).toInt();
    // a receivable received meanwhile: the next remittance leaves its slip out
    sqlBol(QStringLiteral("UPDATE receber SET recebido = 'S' WHERE lancamento = %1").arg(c));

    platform::ScriptedMessageBox caixas;
    TFrmGerarBoletos mesa(bancoBol(), 1);
    mesa.resize(1000, 600);
    mesa.show();
    const auto boletosNaGrade = [&] {
        QList<int> l;
        for (int i = 0; i < mesa.grade->rowCount(); ++i) l << mesa.grade->item(i, 0)->text().toInt();
        return l;
    };
    const struct {
        QRadioButton* visao;
        QList<int> boletos;
        const char* valor;  // of the first row
    } casos[] = {{mesa.exibirNaoGerados, {boletoB}, "20,00"},
                 {mesa.exibirGerados, {boletoA}, "10,00"},
                 {mesa.exibirTodos, {boletoA, boletoB, boletoC}, "10,00"},
                 {mesa.exibirNaoGerados, {boletoB}, "20,00"}};
    EXPECT_TRUE(mesa.exibirNaoGerados->isChecked());
    for (const auto& k : casos) {
        QTest::mouseClick(k.visao, Qt::LeftButton);
        EXPECT_EQ(boletosNaGrade(), k.boletos) << qPrintable(k.visao->text());
        EXPECT_EQ(mesa.grade->item(0, 6)->text(), QString::fromLatin1(k.valor));
        EXPECT_EQ(mesa.naoGerados->text(), "Boletos que não foram gerados: 1");
        EXPECT_TRUE(mesa.confirmar->isEnabled());
    }
    EXPECT_EQ(mesa.grade->horizontalHeaderItem(10)->text(), "Parc. Inicio");
    EXPECT_EQ(mesa.grade->horizontalHeaderItem(11)->text(), "Parc. Fim");
    QTest::mouseClick(mesa.exibirGerados, Qt::LeftButton);
    EXPECT_EQ(mesa.grade->item(0, 9)->text(), QString::number(numero));

    caixas.answer(false);  // "Deseja gerar a remessa ?": the not-sent view is shown first
    QTest::mouseClick(mesa.confirmar, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, "Deseja gerar a remessa ?");
    EXPECT_TRUE(mesa.exibirNaoGerados->isChecked());
    EXPECT_EQ(boletosNaGrade(), QList<int>{boletoB});
    caixas.answer(true);
    QTest::mouseClick(mesa.confirmar, Qt::LeftButton);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Remessa gerada com sucesso !"))) << caixas.last().text.toStdString();
    EXPECT_EQ(mesa.grade->rowCount(), 0);
    EXPECT_EQ(mesa.naoGerados->text(), "Boletos que não foram gerados: 0");
    EXPECT_FALSE(mesa.confirmar->isEnabled());
    QTest::mouseClick(mesa.exibirGerados, Qt::LeftButton);
    EXPECT_EQ(boletosNaGrade(), (QList<int>{boletoA, boletoB}));
}

// A slip of an account without the beneficiary's identity is neither remitted nor printed: the
// refusal names the field and the window that supplies it, and no remittance is written.
TEST(BoletosRemessa, BeneficiaryWithoutIdentityIsRefusedNamingTheField)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BRADESCO", "1234", 0, "66666");
    const int cli = clienteBol(504);
    const int a = receberBol(cli, "24.90", QDate(2024, 5, 10));
    const ResultadoCriacao c = CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 3, 15, 10, 30);
    r.pastaPadrao = pasta.filePath(QStringLiteral("padrao"));
    struct Caso {
        const char* documento;
        const char* pessoa;
        const char* nome;
        const char* recusa;
    } casos[] = {{"", "F", "PADARIA SAO JOAO LTDA", "sem o CNPJ/CPF do beneficiário da conta %1"},
                 {"00000000000000", "J", "PADARIA SAO JOAO LTDA", "sem o CNPJ/CPF do beneficiário da conta %1"},
                 {"11222333000181", "F", "PADARIA SAO JOAO LTDA", "a Pessoa do beneficiário não corresponde ao seu CNPJ/CPF"},
                 {"11222333000181", "J", "", "sem o nome do beneficiário da conta %1"}};
    const int ultima = valorBol(QStringLiteral("SELECT COALESCE(max(lancamento), 0) FROM remessas")).toInt();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.recusa);
        sqlBol(QStringLiteral("UPDATE boletos SET cedente_cpf_cnpj = '%1', cedente_pessoa = '%2', cedente_nome = '%3' WHERE "
                              "lancamento = %4")
                   .arg(QLatin1String(k.documento), QLatin1String(k.pessoa), QLatin1String(k.nome))
                   .arg(c.boletos.at(0)));
        try {
            GerarRemessa(bancoBol(), r);
            ADD_FAILURE() << "aceito";
        } catch (const ERemessaBoleto& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(k.recusa).arg(conta))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("informe-o em Cadastro De Contas."))) << e.Message().toStdString();
        }
        EXPECT_EQ(valorBol(QStringLiteral("SELECT COALESCE(max(lancamento), 0) FROM remessas")).toInt(), ultima);
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT remessa_gerada FROM boletos WHERE lancamento = %1").arg(c.boletos[0])), "N");
    }
}

TEST(BoletosRemessa, Cnab240AndAFailedRunLeavesNoFile)
{
    QTemporaryDir pasta;
    estacaoBol(240, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BRADESCO", "1234", 0, "55555");
    const int cli = clienteBol(503);
    const int a = receberBol(cli, "99.90", QDate(2024, 5, 10));
    const ResultadoCriacao c = CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 11, 5, 9, 0);
    r.pdf = false;
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    const QStringList l = linhasArquivo(res.arquivos.at(0).remessa);
    EXPECT_TRUE(res.arquivos[0].remessa.endsWith(QStringLiteral("/Remessa/BRADESCO/112024/%1.rem").arg(res.numero)));
    ASSERT_GE(l.size(), 5);
    for (const QString& x : l) EXPECT_EQ(x.size(), 240);
    EXPECT_EQ(l[0].left(3), "237");
    EXPECT_EQ(l[2].mid(13, 1), "P");
    EXPECT_EQ(l[2].mid(85, 15), "000000000009990");

    // A title the bank refuses (a number too long): the run is undone and writes no file.
    const int b = receberBol(cli, "10.00", QDate(2024, 5, 10));
    const ResultadoCriacao c2 = CriarBoletos(bancoBol(), pedidoBol(conta, {b}, false));
    sqlBol(QStringLiteral("UPDATE receber SET nosso_numero = 999999999999999 WHERE lancamento = %1").arg(b));
    const int ultima = valorBol(QStringLiteral("SELECT max(lancamento) FROM remessas")).toInt();
    EXPECT_THROW(GerarRemessa(bancoBol(), r), ERemessaBoleto);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT max(lancamento) FROM remessas")).toInt(), ultima);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT remessa_gerada FROM boletos WHERE lancamento = %1").arg(c2.boletos[0])), "N");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(res.arquivos[0].remessa).absolutePath() + QStringLiteral("/%1.rem").arg(ultima + 1)));
    (void)c;
}

// The disk fills while the remittance is written (the file-size limit, SIGXFSZ ignored, cuts the
// write after 200 bytes): the run is undone and told, its slips stay unsent and no half file stands
// under the remittance's name for the bank.
TEST(BoletosRemessa, ARunTheDiskCutsShortIsUndoneAndLeavesNoFile)
{
    QTemporaryDir pasta;
    estacaoBol(240, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BRADESCO", "1234", 0, "55555");
    const int a = receberBol(clienteBol(504), "99.90", QDate(2024, 5, 10));
    const ResultadoCriacao c = CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 11, 5, 9, 0);
    r.pdf = false;
    const int ultima = valorBol(QStringLiteral("SELECT COALESCE(max(lancamento), 0) FROM remessas")).toInt();
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cheio = antes;
    cheio.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cheio), 0);
    QString erro, arquivo;
    try {
        const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
        arquivo = res.arquivos.empty() ? QString() : res.arquivos[0].remessa;
    } catch (const ERemessaBoleto& e) {
        erro = e.Message();
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(arquivo.isEmpty()) << "dada como gerada: " << arquivo.toStdString() << " ("
                                   << QFileInfo(arquivo).size() << " bytes)";
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo "))) << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QStringLiteral(". Verifique se a pasta existe, se há permissão de gravação nela e espaço "
                                             "livre no disco."))) << erro.toStdString();
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COALESCE(max(lancamento), 0) FROM remessas")).toInt(), ultima);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT remessa_gerada FROM boletos WHERE lancamento = %1").arg(c.boletos[0])), "N");
    // with room again, the run takes the same number and writes its file whole, nothing beside it
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    EXPECT_EQ(res.numero, ultima + 1);
    const QStringList l = linhasArquivo(res.arquivos.at(0).remessa);
    ASSERT_GE(l.size(), 5);
    for (const QString& x : l) EXPECT_EQ(x.size(), 240);
    const QString nome = QFileInfo(res.arquivos[0].remessa).fileName();
    EXPECT_EQ(QDir(QFileInfo(res.arquivos[0].remessa).absolutePath()).entryList({nome + u'*'}, QDir::Files | QDir::Hidden),
              QStringList{nome});
}

// The COMMIT's answer of a new remittance lost on the way (a relay cuts it): the server recorded the
// run, so its files are written and it is reported done, once; the next run has nothing to send.
TEST(BoletosRemessa, ARunWhoseCommitAnswerIsLostWritesItsFiles)
{
    QTemporaryDir pasta;
    mesaBol(pasta);
    const int conta = contaBol("BRADESCO", "1234", 0, "66666");
    const int cli = clienteBol(507);
    const int a = receberBol(cli, "45.00", QDate(2024, 5, 10)), b = receberBol(cli, "55.00", QDate(2024, 6, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {a, b}, false));
    const PedidoRemessa r = remessaBol(TDateTime::encodeDateTime(2024, 7, 2, 9, 0));
    comRespostaPerdida(QStringLiteral("remessa_proxy"), [&](QSqlDatabase db, const std::function<void()>& cortar) {
        cortar();
        const ResultadoRemessa res = semErroGravado([&] { return GerarRemessa(db, r); });
        ASSERT_EQ(res.arquivos.size(), 1u);
        EXPECT_EQ(res.titulos, 2);
        EXPECT_EQ(linhasArquivo(res.arquivos[0].remessa).size(), 4);
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT DISTINCT b.remessa_gerada, b.numero_remessa, r.boleto_gerado FROM boletos b "
                                          "JOIN receber r ON r.boleto_referencia = b.lancamento WHERE r.lancamento IN (%1, %2)")
                               .arg(a)
                               .arg(b)),
                  QStringLiteral("S|%1|S").arg(res.numero));
        EXPECT_THROW(GerarRemessa(db, r), ERemessaBoleto);
    });
}

// The connection falling right after a new remittance committed (the answer of the statement that
// follows the commit lost): the run stands, so its files are written and it is reported done; the
// next run numbers after it.
TEST(BoletosRemessa, ARunWhoseConnectionFallsRightAfterItsCommitWritesItsFiles)
{
    QTemporaryDir pasta;
    mesaBol(pasta);
    const int conta = contaBol("BRADESCO", "1234", 0, "66611");
    const int cli = clienteBol(514);
    const int a = receberBol(cli, "25.00", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    const PedidoRemessa r = remessaBol(TDateTime::encodeDateTime(2024, 7, 6, 9, 0));
    qvrtest::ProxyCommit proxy;
    ResultadoRemessa res;
    proxy.ComConexao(QStringLiteral("remessa_queda_proxy"), [&](QSqlDatabase db) {
        proxy.CortarRespostaCom("setval");
        res = semErroGravado([&] { return GerarRemessa(db, r); });
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_EQ(res.arquivos.size(), 1u);
    EXPECT_EQ(res.titulos, 1);
    EXPECT_EQ(linhasArquivo(res.arquivos[0].remessa).size(), 3);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT b.remessa_gerada, b.numero_remessa FROM boletos b JOIN receber r ON "
                                      "r.boleto_referencia = b.lancamento WHERE r.lancamento = %1")
                           .arg(a)),
              QStringLiteral("S|%1").arg(res.numero));
    const int b = receberBol(cli, "26.00", QDate(2024, 6, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {b}, false));
    EXPECT_EQ(GerarRemessa(bancoBol(), r).numero, res.numero + 1);
}

// A slip chosen for deletion from the desk's list of slips not sent, sent by another station since
// the list was read: the bank holds it now, so it is not deleted (its receivable freed for a new
// slip would stand on two titles at the bank); the box names the remittance and the list is read
// again. Chosen from the sent slips, it is deleted.
TEST(BoletosRemessa, ASlipSentSinceTheDeskListedItIsNotDeletedAsUnsent)
{
    QTemporaryDir pasta;
    mesaBol(pasta);
    const int conta = contaBol("BRADESCO", "1234", 0, "66622");
    const int cli = clienteBol(515);
    const int a = receberBol(cli, "27.00", QDate(2024, 5, 10));
    const int boleto = CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false)).boletos.at(0);
    platform::ScriptedMessageBox caixas;
    TFrmGerarBoletos mesa(bancoBol(), 1);
    mesa.resize(1000, 600);
    mesa.show();
    ASSERT_EQ(mesa.grade->rowCount(), 1);
    int numero = 0;
    {
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("remessa_outra_estacao"));
        numero = GerarRemessa(outra, remessaBol(TDateTime::encodeDateTime(2024, 7, 7, 9, 0))).numero;
        outra.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("remessa_outra_estacao"));
    mesa.grade->setCurrentCell(0, 0);
    caixas.answer(true);  // "Deseja excluir o boleto selecionado ?"
    QTest::mouseClick(mesa.excluir, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("O boleto Nº %1 foi enviado ao banco na remessa %2 desde que a lista foi carregada. A lista foi "
                             "atualizada; confira e exclua novamente. Nada foi excluído.")
                  .arg(boleto)
                  .arg(numero));
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT b.excluido, r.boleto_referencia = b.lancamento FROM boletos b, receber r WHERE "
                                      "b.lancamento = %1 AND r.lancamento = %2")
                           .arg(boleto)
                           .arg(a)),
              "false|true");
    EXPECT_EQ(mesa.grade->rowCount(), 0);
    QTest::mouseClick(mesa.exibirGerados, Qt::LeftButton);
    ASSERT_EQ(mesa.grade->rowCount(), 1);
    mesa.grade->setCurrentCell(0, 0);
    caixas.answer(true);
    QTest::mouseClick(mesa.excluir, Qt::LeftButton);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT excluido FROM boletos WHERE lancamento = %1").arg(boleto)), "true");
}

// A slip sent, deleted at the desk, its receivable put on a new slip: the new slip is the next
// remittance's (listed as not sent, and sent), with its own number.
TEST(BoletosRemessa, ASlipRemadeAfterASentOneWasDeletedIsSent)
{
    QTemporaryDir pasta;
    mesaBol(pasta);
    const int conta = contaBol("BRADESCO", "1234", 0, "77777");
    const int cli = clienteBol(509);
    const int a = receberBol(cli, "60.00", QDate(2024, 5, 10));
    const ResultadoCriacao primeiro = CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    const PedidoRemessa r = remessaBol(TDateTime::encodeDateTime(2024, 7, 3, 9, 0));
    EXPECT_EQ(GerarRemessa(bancoBol(), r).titulos, 1);
    ExcluirBoleto(bancoBol(), primeiro.boletos.at(0), QStringLiteral("ANA"), QDateTime(QDate(2024, 7, 3), QTime(10, 0)));
    const ResultadoCriacao segundo = CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    EXPECT_NE(segundo.nossosNumeros.at(0), primeiro.nossosNumeros.at(0));
    bool listado = false;
    for (const QVariantList& l : BoletosDaGeracao(bancoBol(), VisaoBoletos::NaoGerados))
        if (l.at(0).toInt() == segundo.boletos.at(0)) listado = true;
    EXPECT_TRUE(listado);
    ResultadoRemessa res;
    try {
        res = GerarRemessa(bancoBol(), r);
    } catch (const ERemessaBoleto& e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
    EXPECT_EQ(res.titulos, 1);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT b.remessa_gerada, b.numero_remessa, r.boleto_gerado FROM boletos b JOIN receber "
                                      "r ON r.boleto_referencia = b.lancamento WHERE r.lancamento = %1")
                           .arg(a)),
              QStringLiteral("S|%1|S").arg(res.numero));
}

TEST(BoletosRetorno, SettlesTheAccountsLiveSlipsOnce)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    const QString fixture = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/bradesco/retorno400.ret");
    struct Caso {
        const char* nome;
        std::vector<const char*> valores;  // the slip's receivables: one per-receivable slip, or a list slip
        std::vector<const char*> recebidos;
        std::vector<const char*> juros;
    } casos[] = {{"um título", {"150.00"}, {"151.75"}, {"1.75"}},
                 {"boleto de lista", {"100.00", "50.00"}, {"100.00", "51.75"}, {"0.00", "1.75"}}};
    for (const Caso& k : casos) {
        sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
        sqlBol(QStringLiteral("DELETE FROM nosso_numero WHERE numero_conta = '12345'"));
        // The first number is 10, the fixture's liquidated title; the next, 11, a title it rejects.
        const int conta = contaBol("BRADESCO", "1234", 9, "12345");
        const int cli = clienteBol(504);
        std::vector<int> rec;
        for (const char* v : k.valores) rec.push_back(receberBol(cli, v, QDate(2024, 5, 10)));
        const int confirmado = receberBol(cli, "150.75", QDate(2024, 5, 10));
        PedidoCriacao p = pedidoBol(conta, {}, k.valores.size() > 1);
        for (int r : rec) p.lista.push_back(candidatoBol(r));
        CriarBoletos(bancoBol(), p);
        CriarBoletos(bancoBol(), pedidoBol(conta, {confirmado}, false));

        RetornoBoletos ret(bancoBol(), 1);
        ret.ConfigurarConta(conta);
        ret.LerArquivo(fixture);
        const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(res.baixadas, static_cast<int>(rec.size())) << k.nome;
        for (size_t i = 0; i < rec.size(); ++i)
            EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido, data_recebimento, tmp_juros FROM receber "
                                              "WHERE lancamento = %1").arg(rec[i])),
                      QStringLiteral("S|%1|2024-05-14|%2").arg(QLatin1String(k.recebidos[i]), QLatin1String(k.juros[i])))
                << k.nome;
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido FROM receber WHERE lancamento = %1").arg(confirmado)), "N");
        // The same file again: listed as received, nothing settled twice.
        const ResultadoRetorno again = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(again.baixadas, 0) << k.nome;
        ASSERT_FALSE(again.linhas.empty());
        EXPECT_EQ(again.linhas[0].situacao, "Conta já recebida: não baixada.");
    }
    // Another beneficiary's file is refused before anything.
    const int alheia = contaBol("BRADESCO", "9999", 0, "12345");
    RetornoBoletos ret(bancoBol(), 1);
    ret.ConfigurarConta(alheia);
    try {
        ret.LerArquivo(fixture);
        ADD_FAILURE() << "aceito";
    } catch (const ERetornoBoleto& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Arquivo retorno inválido.\r"))) << e.what();
    }
    EXPECT_EQ(ret.Titulos(), 0);
    // A sale's slip by document and instalment ("1234-2") when no slip carries the number.
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    sqlBol(QStringLiteral("DELETE FROM nosso_numero WHERE numero_conta = '12345'"));
    const int conta = contaBol("BRADESCO", "1234", 500, "12345");
    const int cli = clienteBol(505);
    const int venda = receberBol(cli, "150.00", QDate(2024, 5, 10), 1234, "2/3");
    CriarBoletos(bancoBol(), pedidoBol(conta, {venda}, false));
    QStringList linhas = Cp1252::decode([&] { QFile f(fixture); f.open(QIODevice::ReadOnly); return f.readAll(); }())
                             .split(QStringLiteral("\r\n"));
    linhas[3].replace(116, 10, QStringLiteral("1234-2    "));
    const QString arquivo = pasta.filePath(QStringLiteral("venda.ret"));
    QFile out(arquivo);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n"))));
    out.close();
    RetornoBoletos rv(bancoBol(), 1);
    rv.ConfigurarConta(conta);
    rv.LerArquivo(arquivo);
    EXPECT_EQ(rv.Confirmar(QDate(2024, 5, 20)).baixadas, 1);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(venda)),
              "S|151.75");
}

TEST(BoletosRetorno, BanestesReceivableToRemittanceAndAReturnSettlesItOnce)
{
    QTemporaryDir pasta;
    estacaoBol(240, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    sqlBol(QStringLiteral("DELETE FROM nosso_numero WHERE numero_conta = '12345'"));
    // The beneficiary of the bank's return fixture; its first number is 2, the fixture's liquidated title.
    const int conta = contaBol("BANESTES", "12", 1, "12345");
    const int rec = receberBol(clienteBol(511), "150.75", QDate(2024, 5, 10));
    PedidoCriacao p = pedidoBol(conta, {rec}, false, "11");
    p.ajustes.modalidade = QStringLiteral("2");  // the one character of the bank's key
    CriarBoletos(bancoBol(), p);
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 5, 2, 9, 0);
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    ASSERT_EQ(res.arquivos.size(), 1u);
    EXPECT_EQ(res.titulos, 1);
    EXPECT_TRUE(QFileInfo(res.arquivos[0].pdf).size() > 1000) << "the slip's PDF";
    const QStringList l = linhasArquivo(res.arquivos[0].remessa);
    ASSERT_EQ(l.size(), 2 + 4 + 2);
    for (const QString& x : l) EXPECT_EQ(x.size(), 240);
    EXPECT_EQ(l[0].left(3), "021");
    EXPECT_EQ(l[2].mid(13, 1), "P");
    EXPECT_EQ(l[2].mid(37, 8), "00000002");
    EXPECT_EQ(l[2].mid(85, 15), "000000000015075");
    // The slip's barcode as a reader takes it from the PDF: the bank, the value, the key opening with the number.
    const QString lido = qvrtest::CodigosNoPdf(res.arquivos[0].pdf).trimmed();
    ASSERT_EQ(lido.size(), 44) << lido.toStdString();
    EXPECT_EQ(lido.left(4), "0219");
    EXPECT_EQ(lido.mid(9, 10), "0000015075");
    EXPECT_EQ(lido.mid(19, 8), "00000002") << lido.toStdString();
    EXPECT_EQ(valorBol(QStringLiteral("SELECT total_boletos_gerados FROM remessas WHERE lancamento = %1").arg(res.numero)).toInt(), 1);

    RetornoBoletos ret(bancoBol(), 1);
    ret.ConfigurarConta(conta);
    ret.LerArquivo(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/banestes/retorno240.ret"));
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 1);
    // Settled at what the payer paid (151.75); the bank's 1.00 expense is the slip's tariff.
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(rec)), "S|151.75");
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
}

// ABC Brasil's free field is the modality and the account's operation, ten characters between them:
// the desk takes the operation from the account, so the slip's PDF and the CNAB 240 are made, and the
// bank's return fixture (title 2 liquidated) settles the receivable once.
TEST(BoletosABCBrasil, OperationOfTheAccountToRemittanceAndReturnSettledOnce)
{
    QTemporaryDir pasta;
    estacaoBol(240, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BANCO ABC BRASIL", "0001", 1, "24612345");
    const int rec = receberBol(clienteBol(512), "150.75", QDate(2024, 5, 10));
    PedidoCriacao p = pedidoBol(conta, {rec}, false, "1");
    p.ajustes.modalidade = QStringLiteral("121");
    CriarBoletos(bancoBol(), p);
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 5, 2, 9, 0);
    // Without an operation the free field falls short of its ten characters and the run makes nothing.
    const int ultima = valorBol(QStringLiteral("SELECT COALESCE(max(lancamento), 0) FROM remessas")).toInt();
    try {
        GerarRemessa(bancoBol(), r);
        ADD_FAILURE() << "an ABC Brasil slip without the account's operation was made";
    } catch (const ERemessaBoleto& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("a operação \"\""))) << e.Message().toStdString();
    }
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COALESCE(max(lancamento), 0) FROM remessas")).toInt(), ultima);

    sqlBol(QStringLiteral("UPDATE contas SET operacao = '0000001' WHERE codigo = :c"), {{QStringLiteral(":c"), conta}});
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    ASSERT_EQ(res.arquivos.size(), 1u);
    EXPECT_EQ(res.titulos, 1);
    EXPECT_TRUE(QFileInfo(res.arquivos[0].pdf).size() > 1000) << "the slip's PDF";
    const QStringList l = linhasArquivo(res.arquivos[0].remessa);
    ASSERT_EQ(l.size(), 2 + 4 + 2);
    for (const QString& x : l) EXPECT_EQ(x.size(), 240);
    EXPECT_EQ(l[0].left(3), "246");
    EXPECT_EQ(l[2].mid(13, 1), "P");
    EXPECT_EQ(l[2].mid(43, 3), "121");
    EXPECT_EQ(l[2].mid(46, 10), "0000000002");
    EXPECT_EQ(l[2].mid(85, 15), "000000000015075");
    // The slip's barcode as a reader takes it from the PDF: the bank, the value, the modality, operation and number.
    const QString lido = qvrtest::CodigosNoPdf(res.arquivos[0].pdf).trimmed();
    ASSERT_EQ(lido.size(), 44) << lido.toStdString();
    EXPECT_EQ(lido.left(4), "2469");
    EXPECT_EQ(lido.mid(9, 10), "0000015075");
    EXPECT_TRUE(lido.mid(19).contains(QStringLiteral("121"))) << lido.toStdString();
    EXPECT_TRUE(lido.mid(19).contains(QStringLiteral("0000001"))) << lido.toStdString();
    EXPECT_TRUE(lido.mid(19).contains(QStringLiteral("0000000002"))) << lido.toStdString();

    RetornoBoletos ret(bancoBol(), 1);
    ret.ConfigurarConta(conta);
    ret.LerArquivo(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/abc/retorno240.ret"));
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 1);
    // Settled at what the payer paid (151.75).
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(rec)), "S|151.75");
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
}

// A bank on Pine's records through the desk: receivables, their slips, the remittance (its row and
// the engine's file), the slip's PDF with a barcode a reader takes, and a return made from the bank's
// fixture settling the receivable once.
TEST(BoletosPine, ReceivablesToRemittanceToReturnSettledOnce)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BANCO PINE", "0001", 0, "123456");
    const int cli = clienteBol(520);
    const int a = receberBol(cli, "150.75", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false, "112"));
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 5, 2, 9, 0);
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    ASSERT_EQ(res.arquivos.size(), 1u);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT total_boletos_gerados FROM remessas WHERE lancamento = %1").arg(res.numero)).toInt(), 1);
    const QStringList l = linhasArquivo(res.arquivos[0].remessa);
    ASSERT_EQ(l.size(), 3);
    for (const QString& x : l) EXPECT_EQ(x.size(), 400);
    EXPECT_EQ(l[0].mid(76, 18), "643BANCO PINE     ");
    const QString nn = l[1].mid(62, 10), dv = l[1].mid(72, 1);
    EXPECT_EQ(nn, "0000000001");
    EXPECT_EQ(l[1].mid(120, 22), "1005240000000015075643");

    // The slip's barcode as a reader takes it from the PDF: Pine's number, the value, the free field.
    const QString lido = qvrtest::CodigosNoPdf(res.arquivos[0].pdf).trimmed();
    ASSERT_EQ(lido.size(), 44) << lido.toStdString();
    EXPECT_EQ(lido.left(4), "6439");
    EXPECT_EQ(lido.mid(9, 10), "0000015075");
    EXPECT_EQ(lido.mid(19), QStringLiteral("0001112") + QStringLiteral("0000000") + nn + dv);

    // The bank's return fixture, made this beneficiary's and this title's settlement.
    QStringList linhas = Cp1252::decode([] {
        QFile f(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/pine/retorno400.ret"));
        f.open(QIODevice::ReadOnly);
        return f.readAll(); }()).split(QStringLiteral("\r\n"));
    linhas[0].replace(26, 20, QStringLiteral("4455667").leftJustified(20));
    linhas[3].replace(62, 10, nn);
    const QString arquivo = pasta.filePath(QStringLiteral("pine.ret"));
    QFile out(arquivo);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n"))));
    out.close();
    RetornoBoletos ret(bancoBol(), 1);
    ret.ConfigurarConta(conta);
    ret.LerArquivo(arquivo);
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 1);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(a)), "S|101.50");
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
}

TEST(BoletosC6, ReceivablesToRemittanceOf710ToReturnSettledOnce)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = contaBol("BANCO C6", "0001", 0, "1234567");
    const int cli = clienteBol(521);
    const int a = receberBol(cli, "150.75", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false, "10"));
    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 5, 2, 9, 0);
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    ASSERT_EQ(res.arquivos.size(), 1u);
    const QStringList l = linhasArquivo(res.arquivos[0].remessa);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].size(), 400);
    EXPECT_EQ(l[1].size(), 710) << "the detail with its extension";
    EXPECT_EQ(l[2].size(), 400);
    EXPECT_EQ(l[0].mid(26, 12), "000004455667");
    EXPECT_EQ(l[1].mid(17, 12), "000004455667");
    const QString nn = l[1].mid(63, 10);
    EXPECT_EQ(nn, "0000000001");
    EXPECT_EQ(l[1].mid(106, 2), "10");
    // The slip's barcode as a reader takes it from the PDF: C6's number, the value, the title's number.
    const QString lido = qvrtest::CodigosNoPdf(res.arquivos[0].pdf).trimmed();
    ASSERT_EQ(lido.size(), 44) << lido.toStdString();
    EXPECT_EQ(lido.left(4), "3369");
    EXPECT_EQ(lido.mid(9, 10), "0000015075");
    EXPECT_TRUE(lido.mid(19).contains(nn)) << lido.toStdString();

    // The bank's return fixture, made this beneficiary's and this title's settlement.
    QStringList linhas = Cp1252::decode([] {
        QFile f(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/c6/retorno400.ret"));
        f.open(QIODevice::ReadOnly);
        return f.readAll(); }()).split(QStringLiteral("\r\n"));
    for (int i = 1; i < 7; ++i)
        if (linhas[i].startsWith(u'1')) linhas[i].replace(17, 20, QStringLiteral("4455667").leftJustified(20));
    linhas[3].replace(62, 10, nn);
    const QString arquivo = pasta.filePath(QStringLiteral("c6.ret"));
    QFile out(arquivo);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n"))));
    out.close();
    RetornoBoletos ret(bancoBol(), 1);
    ret.ConfigurarConta(conta);
    ret.LerArquivo(arquivo);
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 1);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(a)), "S|101.50");
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
}

namespace {

// A correspondent bank's account as its return fixture states the beneficiary, and how the fixture
// carries the title the desk's remittance sent.
struct CasoCorrespondente {
    const char* banco;  // contas.nome_banco
    const char *agencia, *digitoAgencia, *conta, *digitoConta, *cedente, *convenio, *transmissao, *operacao;
    const char *carteira, *modalidade;
    const char* barras;  // the bank number the slip's barcode opens with
    int remPos, remLen;  // the nosso número in the remittance's first detail; 0: the bank numbers the title
    const char* fixture;  // the bank test's return, under tests/banking
    int linha;            // its liquidation line (0-based)
    std::vector<std::pair<int, int>> retorno;  // where that line carries the shop's number: (position, width)
    const char* recebido;  // what the payer paid, as the fixture's liquidation states it
    int documentoPos = 0;  // a bank that numbers its titles: where its return gives the sale's document
};

int contaCorrespondente(const CasoCorrespondente& k)
{
    const auto t = [](const char* s) { return QString::fromLatin1(s); };
    return valorBol(QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, digito_agencia, n_conta, "
                                   "digito_conta, codigo_cedente, codigo_convenio, codigo_transmissao, operacao, pessoa, "
                                   "cpf_cnpj, nome_cidade, nome_estado, nosso_numero_inicial) VALUES ('PADARIA SAO JOAO LTDA', "
                                   ":b, :a, :da, :n, :dn, :ced, :conv, :tr, :op, 'J', '11.222.333/0001-81', 'SAO PAULO', 'SP', "
                                   "0) RETURNING codigo"),
                    {{QStringLiteral(":b"), t(k.banco)},
                     {QStringLiteral(":a"), t(k.agencia)},
                     {QStringLiteral(":da"), t(k.digitoAgencia)},
                     {QStringLiteral(":n"), t(k.conta)},
                     {QStringLiteral(":dn"), t(k.digitoConta)},
                     {QStringLiteral(":ced"), t(k.cedente)},
                     {QStringLiteral(":conv"), t(k.convenio)},
                     {QStringLiteral(":tr"), t(k.transmissao)},
                     {QStringLiteral(":op"), t(k.operacao)}})
        .toInt();
}

}  // namespace

// The correspondent banks on Pine's records and their siblings through the desk, one flow for all:
// a receivable, its slip (the PDF's barcode read back: the bank, the value, the remittance's nosso
// número in the free field), the remittance (its row and the engine's file), and the bank's return
// fixture made this title's settling the receivable once at what the payer paid.
TEST(BoletosCorrespondentes, ReceivableToSlipToRemittanceToReturnSettledOnce)
{
    const CasoCorrespondente casos[] = {
        // the slip's Bradesco number at 75, back in Pine's file at 95 (Pine's own number at 63)
        {"BANCO PINE BRADESCO", "0001", "5", "123456", "7", "12345", "", "", "", "09", "", "237", 75, 11,
         "pine/retorno400.ret", 3, {{95, 11}}, "101.50"},
        // the bank numbers its titles (zeros at 63): a sale's slip comes back by its document
        {"BANCO RENDIMENTO", "0001", "5", "1234567", "7", "12345", "", "", "", "09", "", "633", 0, 0,
         "rendimento/retorno400.ret", 3, {}, "101.50", 117},
        {"BANCO ORIGINAL", "0001", "5", "123456", "7", "12345", "", "", "1234567", "112", "", "212", 63, 10,
         "original/retorno400.ret", 3, {{63, 10}}, "101.50"},
        {"BANCO INDUSTRIAL BRASIL", "0001", "5", "123456", "7", "12345", "", "", "1234567", "110", "", "604", 63, 10,
         "industrial/retorno400.ret", 3, {{63, 10}}, "101.50"},
        {"BANCO FIBRA", "0001", "", "123456", "", "12345", "", "", "1234567", "110", "", "224", 63, 10,
         "fibra/retorno400.ret", 3, {{63, 10}}, "101.50"},
        {"DAYCOVAL", "0001", "5", "1234567", "8", "12345", "", "", "1234567", "121", "", "707", 63, 8,
         "daycoval/retorno400.ret", 3, {{63, 8}, {86, 10}}, "101.50"},
        {"BANCO SOFISA SANTANDER", "0001", "5", "123456", "7", "1234567", "", "TRANSM01", "", "101", "101", "033", 74, 12,
         "sofisasantander/retorno400.ret", 3, {{63, 11}}, "101.50"},
        {"BANCO SOFISA ITAU", "0001", "", "12345", "6", "", "", "TRANSM01", "", "109", "", "341", 74, 13,
         "sofisaitau/retorno400.ret", 2, {{63, 8}}, "101.50"},
        {"BANCO VOTORANTIM", "00001", "5", "1234567", "8", "12345", "1234567890", "", "", "1", "", "655", 63, 10,
         "votorantim/retorno400.ret", 3, {{63, 10}}, "101.50"},
        {"BANCO PEFISA", "0001", "", "1234567", "7", "12345", "", "12345677", "", "10", "", "174", 64, 10,
         "pefisa/retorno400.ret", 3, {{71, 10}}, "101.50"},
        {"BS2", "0001", "5", "1234567", "", "1234567", "", "", "", "01", "", "218", 60, 10,
         "bs2/retorno400.ret", 3, {{60, 11}}, "101.50"},
    };
    int cliente = 530;
    for (const CasoCorrespondente& k : casos) {
        SCOPED_TRACE(k.banco);
        QTemporaryDir pasta;
        estacaoBol(400, pasta.path());
        sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
        sqlBol(QStringLiteral("DELETE FROM nosso_numero WHERE numero_conta = :n"), {{QStringLiteral(":n"), QString::fromLatin1(k.conta)}});
        const int conta = contaCorrespondente(k);
        const int rec = k.documentoPos ? receberBol(clienteBol(cliente++), "150.75", QDate(2024, 5, 10), 1234, "2/3")
                                       : receberBol(clienteBol(cliente++), "150.75", QDate(2024, 5, 10));
        PedidoCriacao p = pedidoBol(conta, {rec}, false, k.carteira);
        p.ajustes.modalidade = QString::fromLatin1(k.modalidade);
        try {
            CriarBoletos(bancoBol(), p);
        } catch (const Exception& e) {
            ADD_FAILURE() << "criação: " << e.Message().toStdString();
            continue;
        }
        PedidoRemessa r;
        r.estacao = 1;
        r.agora = TDateTime::encodeDateTime(2024, 5, 2, 9, 0);
        ResultadoRemessa res;
        try {
            res = GerarRemessa(bancoBol(), r);
        } catch (const Exception& e) {
            ADD_FAILURE() << "remessa: " << e.Message().toStdString();
            continue;
        }
        ASSERT_EQ(res.arquivos.size(), 1u);
        EXPECT_TRUE(res.recusas.isEmpty()) << res.recusas.join(u'\n').toStdString();
        EXPECT_EQ(valorBol(QStringLiteral("SELECT total_boletos_gerados FROM remessas WHERE lancamento = %1").arg(res.numero)).toInt(), 1);
        const QStringList l = linhasArquivo(res.arquivos[0].remessa);
        ASSERT_GE(l.size(), 3);
        EXPECT_EQ(l[0].size(), 400);
        EXPECT_EQ(l.back().size(), 400);
        // The title's number as the remittance sent it (the slip's first, 1).
        const QString nn = k.remPos ? l[1].mid(k.remPos - 1, k.remLen) : QStringLiteral("00000001");
        EXPECT_EQ(nn.toLongLong(), 1) << nn.toStdString() << "\n" << l.join(u'\n').toStdString();

        // The slip's barcode as a reader takes it from the PDF.
        const QString lido = qvrtest::CodigosNoPdf(res.arquivos[0].pdf).trimmed();
        ASSERT_EQ(lido.size(), 44) << lido.toStdString();
        EXPECT_EQ(lido.left(4), QLatin1String(k.barras) + u'9');
        EXPECT_EQ(lido.mid(9, 10), "0000015075");
        EXPECT_TRUE(lido.mid(19).contains(nn.right(8))) << lido.toStdString() << " " << nn.toStdString();

        // The bank's return fixture, its liquidation made this title's.
        QStringList linhas = Cp1252::decode([&] {
            QFile f(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/") + QLatin1String(k.fixture));
            f.open(QIODevice::ReadOnly);
            return f.readAll(); }()).split(QStringLiteral("\r\n"));
        for (const auto& [pos, largura] : k.retorno)
            linhas[k.linha].replace(pos - 1, largura, QString::number(nn.toLongLong()).rightJustified(largura, u'0'));
        if (k.documentoPos) linhas[k.linha].replace(k.documentoPos - 1, 10, QStringLiteral("1234-2").leftJustified(10));
        const QString arquivo = pasta.filePath(QStringLiteral("retorno.ret"));
        {
            QFile out(arquivo);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n"))));
        }
        RetornoBoletos ret(bancoBol(), 1);
        ret.ConfigurarConta(conta);
        try {
            ret.LerArquivo(arquivo);
        } catch (const Exception& e) {
            ADD_FAILURE() << "retorno: " << e.Message().toStdString();
            continue;
        }
        const ResultadoRetorno feito = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(feito.baixadas, 1);
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(rec)),
                  QStringLiteral("S|") + QLatin1String(k.recebido));
        EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
    }
}

// Rendimento numbers its titles itself (the remittance sends zeros), so a plain receivable's slip
// comes back only by the document the remittance sent: the slip's own key. Two slips of close keys:
// the return names the first by its document and carries, as the bank's number, the number the desk
// gave the second; only the first is settled, once. A document no live slip of the account has, and
// one of a slip of another account, settle nothing and are listed.
TEST(BoletosRendimento, PlainSlipComesBackByItsDocumentAlone)
{
    QTemporaryDir pasta;
    estacaoBol(400, pasta.path());
    sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
    const CasoCorrespondente k{"BANCO RENDIMENTO", "0001", "5", "7654321", "7", "12345", "", "", "", "09", "", "633", 0, 0,
                               "rendimento/retorno400.ret", 3, {}, "101.50"};
    sqlBol(QStringLiteral("DELETE FROM nosso_numero WHERE numero_conta = :n"), {{QStringLiteral(":n"), QString::fromLatin1(k.conta)}});
    const int conta = contaCorrespondente(k);
    const int outraConta = contaBol("BANCO RENDIMENTO", "0002", 0, "1111111");
    const int recA = receberBol(clienteBol(560), "150.75", QDate(2024, 5, 10));
    const int recB = receberBol(clienteBol(561), "150.75", QDate(2024, 5, 10));
    const int recOutra = receberBol(clienteBol(562), "150.75", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {recA, recB}, false, k.carteira));
    CriarBoletos(bancoBol(), pedidoBol(outraConta, {recOutra}, false, k.carteira));
    const auto campo = [](const char* coluna, int rec) {
        return valorBol(QStringLiteral("SELECT %1 FROM receber WHERE lancamento = %2").arg(QLatin1String(coluna)).arg(rec)).toLongLong();
    };
    const qint64 boletoA = campo("boleto_referencia", recA), boletoB = campo("boleto_referencia", recB);
    ASSERT_NE(boletoA, boletoB);
    EXPECT_EQ(std::abs(boletoA - boletoB), 1) << "close references";

    PedidoRemessa r;
    r.estacao = 1;
    r.agora = TDateTime::encodeDateTime(2024, 5, 2, 9, 0);
    const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
    // The account's file sends each slip's key as its document and no number.
    QStringList documentos;
    for (const auto& a : res.arquivos) {
        const QStringList rem = linhasArquivo(a.remessa);
        if (rem.value(0).mid(26, 14) != QStringLiteral("00000000012345")) continue;
        for (const QString& l : rem)
            if (l.startsWith(u'1')) {
                documentos << l.mid(110, 9).trimmed();
                EXPECT_EQ(l.mid(62, 11), QStringLiteral("00000000000"));
            }
    }
    EXPECT_EQ(documentos, (QStringList{QString::number(boletoA), QString::number(boletoB)}));

    QStringList linhas = Cp1252::decode([&] {
        QFile f(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/") + QLatin1String(k.fixture));
        f.open(QIODevice::ReadOnly);
        return f.readAll(); }()).split(QStringLiteral("\r\n"));
    const QString pago = linhas[k.linha];
    const auto liquidacao = [&](const QString& documento, qint64 numeroDoBanco) {
        QString l = pago;
        l.replace(62, 9, QString::number(numeroDoBanco).rightJustified(9, u'0'));
        l.replace(116, 10, documento.leftJustified(10));
        return l;
    };
    // The bank's number equal to the one the desk gave slip B: never looked up.
    linhas[k.linha] = liquidacao(QString::number(boletoA), campo("nosso_numero", recB));
    linhas.insert(k.linha + 1, liquidacao(QString::number(boletoB + 10), campo("nosso_numero", recA)));
    linhas.insert(k.linha + 2, liquidacao(QString::number(campo("boleto_referencia", recOutra)), 0));
    const QString arquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    {
        QFile out(arquivo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n"))));
    }
    RetornoBoletos ret(bancoBol(), 1);
    ret.ConfigurarConta(conta);
    ret.LerArquivo(arquivo);
    const ResultadoRetorno feito = ret.Confirmar(QDate(2024, 5, 20));
    EXPECT_EQ(feito.baixadas, 1);
    EXPECT_EQ(feito.desconhecidos, 2);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(recA)),
              QStringLiteral("S|101.50"));
    for (int aberto : {recB, recOutra})
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido FROM receber WHERE lancamento = %1").arg(aberto)), QStringLiteral("N"));
    EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
}

// Caixa's SICOB charging through the desk, in both layouts: the account's code (operation and
// account) reaches the slip's barcode and the remittance, and the bank's return fixture, made this
// title's, settles the receivable once: the CNAB 400 one by the bank's number of carteira SR, the
// CNAB 240 one, whose number no slip carries, by a sale's document ("1234-2") where segment P writes
// the document (the slip's number for a plain receivable).
TEST(BoletosCaixaSicob, ReceivablesToRemittanceToReturnSettledOnce)
{
    struct Caso {
        int cnab;
        bool porDocumento;
    } casos[] = {{400, false}, {240, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.cnab);
        QTemporaryDir pasta;
        estacaoBol(k.cnab, pasta.path());
        sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
        sqlBol(QStringLiteral("DELETE FROM nosso_numero WHERE numero_conta = '00000123'"));
        // The beneficiary of the bank's return fixtures; its first number is 2, the fixtures' liquidated title.
        const int conta = contaBol("CAIXA SICOB", "01234", 1, "00000123");
        sqlBol(QStringLiteral("UPDATE contas SET codigo_cedente = '87000000123' WHERE codigo = :c"), {{QStringLiteral(":c"), conta}});
        const int rec = k.porDocumento ? receberBol(clienteBol(513), "150.75", QDate(2024, 5, 10), 1234, "2/3")
                                       : receberBol(clienteBol(513), "150.75", QDate(2024, 5, 10));
        CriarBoletos(bancoBol(), pedidoBol(conta, {rec}, false, "SR"));
        PedidoRemessa r;
        r.estacao = 1;
        r.agora = TDateTime::encodeDateTime(2024, 5, 2, 9, 0);
        const ResultadoRemessa res = GerarRemessa(bancoBol(), r);
        ASSERT_EQ(res.arquivos.size(), 1u);
        EXPECT_EQ(res.titulos, 1);
        const QStringList l = linhasArquivo(res.arquivos[0].remessa);
        ASSERT_EQ(l.size(), k.cnab == 240 ? 2 + 3 + 2 : 3);
        for (const QString& x : l) EXPECT_EQ(x.size(), k.cnab);
        const QString& detalhe = l[k.cnab == 240 ? 2 : 1];
        const QString nn = detalhe.mid(k.cnab == 240 ? 46 : 62, 10);
        const QString documento = k.cnab == 240 ? detalhe.mid(62, 11) : detalhe.mid(110, 10);
        EXPECT_EQ(nn, "8200000002");
        EXPECT_EQ(documento.trimmed(), valorBol(QStringLiteral("SELECT boleto_referencia FROM receber WHERE lancamento = %1").arg(rec)).toString());
        EXPECT_EQ(valorBol(QStringLiteral("SELECT total_boletos_gerados FROM remessas WHERE lancamento = %1").arg(res.numero)).toInt(), 1);

        // The slip's barcode as a reader takes it from the PDF: the number, the agency and the code.
        const QString lido = qvrtest::CodigosNoPdf(res.arquivos[0].pdf).trimmed();
        ASSERT_EQ(lido.size(), 44) << lido.toStdString();
        EXPECT_EQ(lido.left(4), "1049");
        EXPECT_EQ(lido.mid(9, 10), "0000015075");
        EXPECT_EQ(lido.mid(19), QStringLiteral("8200000002") + QStringLiteral("1234") + QStringLiteral("87000000123"));

        // The fixture's liquidated title (its fourth line in both) made this title's.
        QStringList linhas = Cp1252::decode([&] {
            QFile f(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/caixasicob/retorno%1.ret").arg(k.cnab));
            f.open(QIODevice::ReadOnly);
            return f.readAll(); }()).split(QStringLiteral("\r\n"));
        const int i = k.cnab == 240 ? 5 : 2;
        if (k.cnab == 240) {
            linhas[i].replace(46, 10, k.porDocumento ? QStringLiteral("8200000099") : nn);
            linhas[i].replace(58, 11, k.porDocumento ? QStringLiteral("1234-2").leftJustified(11) : documento);
        } else {
            linhas[i].replace(62, 10, nn);
            linhas[i].replace(116, 10, documento);
        }
        const QString arquivo = pasta.filePath(QStringLiteral("sicob.ret"));
        QFile out(arquivo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n"))));
        out.close();
        RetornoBoletos ret(bancoBol(), 1);
        ret.ConfigurarConta(conta);
        ret.LerArquivo(arquivo);
        const ResultadoRetorno feito = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(feito.baixadas, 1);
        // Settled at what the payer paid (151.75, the fixture's 1.00 of interest in it).
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(rec)), "S|151.75");
        EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
    }
}

TEST(BoletosRetorno, TwoStationsOneFileSettledOnce)
{
    QTemporaryDir pasta;
    const int conta = contaDoRetornoBradesco(pasta);
    const int cli = clienteBol(506);
    const int rec = receberBol(cli, "150.00", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {rec}, false));
    const QString fixture = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/bradesco/retorno400.ret");
    std::atomic<int> baixadas{0}, erros{0};
    duasEstacoes(QStringLiteral("retorno_estacao_"), [&](QSqlDatabase db, int) {
        try {
            RetornoBoletos r(db, 1);
            r.ConfigurarConta(conta);
            r.LerArquivo(fixture);
            baixadas += r.Confirmar(QDate(2024, 5, 20)).baixadas;
        } catch (const std::exception&) {
            ++erros;
        }
    });
    EXPECT_EQ(erros.load(), 0);
    EXPECT_EQ(baixadas.load(), 1);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(rec)), "S|151.75");
}

// A return paying a title received by hand meanwhile beside one still open: the open one is
// settled, the other listed as received, and the import does not read as a plain success (the
// bank credited a title the shop had booked already).
TEST(BoletosRetorno, ATitleReceivedByHandAndPaidAtTheBankIsNoPlainSuccess)
{
    QTemporaryDir pasta;
    const int conta = contaDoRetornoBradesco(pasta);
    const int cli = clienteBol(512);
    const int a = receberBol(cli, "150.00", QDate(2024, 5, 10)), b = receberBol(cli, "150.00", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {a, b}, false));
    sqlBol(QStringLiteral("UPDATE receber SET recebido = 'S', valor_recebido = 150.00, data_recebimento = '2024-05-09' WHERE "
                          "lancamento = %1")
               .arg(b));
    // the bank's file: its header, its liquidation of number 10, the same for number 11, its trailer
    const QStringList banco = linhasArquivo(qEnvironmentVariable("QVR_SOURCE_DIR") +
                                            QStringLiteral("/tests/banking/bradesco/retorno400.ret"));
    QString dez;
    for (const QString& l : banco)
        if (l.mid(70, 11) == QLatin1String("00000000010")) dez = l;
    ASSERT_FALSE(dez.isEmpty());
    QString onze = dez;
    onze.replace(70, 11, QStringLiteral("00000000011"));
    const QStringList linhas{banco.front(), dez, onze, banco.back()};
    const QString caminho = pasta.filePath(QStringLiteral("retorno.ret"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    RetornoBoletos r(bancoBol(), 1);
    r.ConfigurarConta(conta);
    r.LerArquivo(caminho);
    const ResultadoRetorno res = r.Confirmar(QDate(2024, 5, 20));
    EXPECT_EQ(res.baixadas, 1);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento IN (%1, %2) ORDER BY "
                                      "lancamento")
                           .arg(a)
                           .arg(b)),
              "S|151.75 S|150.00");
    EXPECT_FALSE(res.Completo());
    const QString m = MensagemDoRetorno(res);
    EXPECT_FALSE(m.startsWith(QString::fromUtf8("Contas á receber atualizadas com sucesso!"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromUtf8("já recebida"))) << m.toStdString();
}

// A list slip paid by the bank with less than its receivables before the last (the file's 151.75
// against 200.00 and 50.00): the last would be booked received at zero or below, so none of the
// slip is settled, each listed with what the bank paid, and the import is no plain success; a
// payment that leaves the last something settles the slip.
TEST(BoletosRetorno, AListSlipPaidBelowItsOtherReceivablesSettlesNone)
{
    QTemporaryDir pasta;
    const QString fixture = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/bradesco/retorno400.ret");
    struct Caso {
        const char* nome;
        std::vector<const char*> valores;
        const char* depois;  // recebido|valor_recebido of each receivable, in order
        int baixadas;
    } casos[] = {
        {"abaixo das outras", {"200.00", "50.00"}, "N|0 N|0", 0},
        {"igual às outras", {"100.00", "51.75", "10.00"}, "N|0 N|0 N|0", 0},
        {"acima das outras", {"100.00", "51.00", "10.00"}, "S|100.00 S|51.00 S|0.75", 3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        sqlBol(QStringLiteral("UPDATE boletos SET excluido = true"));
        const int conta = contaDoRetornoBradesco(pasta);
        const int cli = clienteBol(513);
        PedidoCriacao p = pedidoBol(conta, {}, true);
        QStringList chaves;
        for (const char* v : k.valores) {
            const int r = receberBol(cli, v, QDate(2024, 5, 10));
            p.lista.push_back(candidatoBol(r));
            chaves << QString::number(r);
        }
        CriarBoletos(bancoBol(), p);
        RetornoBoletos ret(bancoBol(), 1);
        ret.ConfigurarConta(conta);
        ret.LerArquivo(fixture);
        const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(res.baixadas, k.baixadas);
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento IN (%1) ORDER BY "
                                          "lancamento")
                               .arg(chaves.join(u','))),
                  QString::fromUtf8(k.depois));
        if (k.baixadas > 0) continue;
        EXPECT_FALSE(res.Completo());
        ASSERT_EQ(res.linhas.size(), k.valores.size());
        for (const LinhaRetorno& l : res.linhas) {
            EXPECT_FALSE(l.baixada);
            EXPECT_TRUE(l.situacao.contains(QString::fromUtf8("não cobre as outras contas do boleto"))) << l.situacao.toStdString();
            EXPECT_GE(l.valorRecebido, Currency());
        }
        EXPECT_EQ(res.linhas.back().valorRecebido, Currency::fromString(QStringLiteral("151.75")));
        const QString m = MensagemDoRetorno(res);
        EXPECT_TRUE(m.contains(QString::fromUtf8("não cobre as contas dele"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QString::fromUtf8("repetida"))) << m.toStdString();
    }
}

// The COMMIT's answer of a return's settlement lost on the way: the server settled the titles, so
// the import reports them settled, once, and the same file again settles nothing.
TEST(BoletosRetorno, ASettlementWhoseCommitAnswerIsLostIsReportedDone)
{
    QTemporaryDir pasta;
    const int conta = contaDoRetornoBradesco(pasta);
    const int cli = clienteBol(508);
    const int rec = receberBol(cli, "150.00", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {rec}, false));
    const QString fixture = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/bradesco/retorno400.ret");
    comRespostaPerdida(QStringLiteral("retorno_proxy"), [&](QSqlDatabase db, const std::function<void()>& cortar) {
        RetornoBoletos r(db, 1);
        r.ConfigurarConta(conta);
        r.LerArquivo(fixture);
        cortar();
        const ResultadoRetorno res = semErroGravado([&] { return r.Confirmar(QDate(2024, 5, 20)); });
        EXPECT_EQ(res.baixadas, 1);
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido, valor_recebido FROM receber WHERE lancamento = %1").arg(rec)),
                  "S|151.75");
        EXPECT_EQ(r.Confirmar(QDate(2024, 5, 20)).baixadas, 0);
    });
}

// The desk's remittance and the return file's settlement whose commit's answer is lost, the
// connection then not made again (the server out of reach), the server having written them: the
// clerk reads that whether they stand is not known and what to check, never an error to try again.
TEST(BoletosRetorno, TheDeskAndTheReturnWindowSayAnUnknownOutcome)
{
    QTemporaryDir pasta;
    const int conta = contaDoRetornoBradesco(pasta);
    const int cli = clienteBol(512);
    const int rec = receberBol(cli, "150.00", QDate(2024, 5, 10));
    CriarBoletos(bancoBol(), pedidoBol(conta, {rec}, false));
    const QString fixture = qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/bradesco/retorno400.ret");
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    const auto semResposta = [&](const std::function<void(QSqlDatabase)>& acao, const QString& gravando) {
        caixas.clear();
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("boletos_janela_incerta"), [&](QSqlDatabase db) {
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            acao(db);
            proxy.RecusarLigacoes(false);
        });
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
        ASSERT_FALSE(caixas.shown().empty());
        const QString m = caixas.shown().back().text;
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto ") + gravando +
                                 QStringLiteral(" e não pôde ser refeita: não se sabe se ")))
            << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("tente"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("inesperado"))) << m.toStdString();
    };
    semResposta([&](QSqlDatabase db) {
        TFrmGerarBoletos mesa(db, 1);
        mesa.show();
        caixas.answer(true);  // "Deseja gerar a remessa ?"
        mesa.confirmar->click();
    }, QStringLiteral("a remessa era gerada"));
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT b.remessa_gerada FROM boletos b JOIN receber r ON r.boleto_referencia = "
                                      "b.lancamento WHERE r.lancamento = %1")
                           .arg(rec)),
              QStringLiteral("S"));
    semResposta([&](QSqlDatabase db) {
        TFrmLerArquivoRetornoBoletos ret(db, 1);
        ret.show();
        ret.banco->setCurrentIndex(ret.banco->findData(conta));
        ret.LerArquivo(fixture);
        ASSERT_FALSE(ret.caminho->text().isEmpty());
        ret.ConfirmarClick();
    }, QStringLiteral("as contas á receber do arquivo de retorno eram baixadas"));
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT recebido FROM receber WHERE lancamento = %1").arg(rec)), QStringLiteral("S"));
}

// Two stations at once: each makes slips of its own receivables on one account (no number given
// twice), then each asks for the remittance: one run sends every slip, once, the other finds
// nothing left to send.
TEST(BoletosRemessa, TwoStationsAtOnceNumberAndSendEachSlipOnce)
{
    QTemporaryDir pasta;
    mesaBol(pasta);
    const int conta = contaBol("BRADESCO", "1234", 700, "99999");
    const int cli = clienteBol(511);
    std::vector<int> rec[2];
    for (int e = 0; e < 2; ++e)
        for (int i = 0; i < 3; ++i) rec[e].push_back(receberBol(cli, "10.00", QDate(2024, 5, 10).addDays(i)));
    std::vector<PedidoCriacao> pedidos;
    for (int e = 0; e < 2; ++e) pedidos.push_back(pedidoBol(conta, {rec[e][0], rec[e][1], rec[e][2]}, false));
    std::atomic<int> erros{0}, semNada{0}, titulos{0};
    duasEstacoes(QStringLiteral("remessa_estacao_"), [&](QSqlDatabase db, int n) {
        try {
            CriarBoletos(db, pedidos[static_cast<size_t>(n - 1)]);
            titulos += GerarRemessa(db, remessaBol(TDateTime::encodeDateTime(2024, 7, 4, 9, 0))).titulos;
        } catch (const ERemessaBoleto&) {
            ++semNada;
        } catch (const std::exception&) {
            ++erros;
        }
    });
    EXPECT_EQ(erros.load(), 0);
    EXPECT_EQ(titulos.load(), 6) << "sem nada: " << semNada.load();
    std::vector<qint64> todos(rec[0].begin(), rec[0].end());
    todos.insert(todos.end(), rec[1].begin(), rec[1].end());
    const QString chaves = funcoes::ListaInteiros(todos);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT count(DISTINCT nosso_numero) FROM receber WHERE lancamento = ANY(CAST(:c AS "
                                      "integer[]))"),
                       {{QStringLiteral(":c"), chaves}})
                  .toInt(),
              6);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT count(*) FROM receber r JOIN boletos b ON b.lancamento = r.boleto_referencia "
                                      "WHERE r.lancamento = ANY(CAST(:c AS integer[])) AND b.remessa_gerada = 'S' AND "
                                      "r.boleto_gerado = 'S'"),
                       {{QStringLiteral(":c"), chaves}})
                  .toInt(),
              6);
}

// The same receivables put on a slip at two stations at once (one slip for the list): one slip
// takes them, the other station is refused by name, and no slip row stands without receivables.
TEST(BoletosCriacao, TwoStationsAtOnceOneSlipForTheSameList)
{
    QTemporaryDir pasta;
    mesaBol(pasta);
    const int conta = contaBol("BRADESCO", "1234", 900, "99911");
    const int cli = clienteBol(512);
    const int a = receberBol(cli, "10.00", QDate(2024, 5, 10)), b = receberBol(cli, "15.00", QDate(2024, 6, 10));
    const PedidoCriacao p = pedidoBol(conta, {a, b}, true);
    const int antes = valorBol(QStringLiteral("SELECT COUNT(*) FROM boletos")).toInt();
    std::atomic<int> feitos{0}, recusas{0}, erros{0};
    duasEstacoes(QStringLiteral("criacao_estacao_"), [&](QSqlDatabase db, int) {
        try {
            CriarBoletos(db, p);
            ++feitos;
        } catch (const ECriacaoBoleto&) {
            ++recusas;
        } catch (const std::exception&) {
            ++erros;
        }
    });
    EXPECT_EQ(feitos.load(), 1);
    EXPECT_EQ(recusas.load(), 1);
    EXPECT_EQ(erros.load(), 0);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COUNT(*) FROM boletos")).toInt(), antes + 1);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COUNT(*) FROM boletos b WHERE NOT EXISTS (SELECT 1 FROM receber r WHERE "
                                      "r.boleto_referencia = b.lancamento) AND b.excluido = false"))
                  .toInt(),
              0);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COUNT(DISTINCT boleto_referencia) FROM receber WHERE lancamento IN (%1, %2)")
                           .arg(a)
                           .arg(b))
                  .toInt(),
              1);
}

// A slip deleted at the desk whose COMMIT's answer is lost on the way: the server deleted it, so the
// delete is reported done, not as an error; deleted again, it is named as deleted already.
TEST(BoletosRemessa, ADeleteWhoseCommitAnswerIsLostIsReportedDone)
{
    QTemporaryDir pasta;
    mesaBol(pasta);
    const int conta = contaBol("BRADESCO", "1234", 0, "99922");
    const int cli = clienteBol(513);
    const int a = receberBol(cli, "33.00", QDate(2024, 5, 10));
    const ResultadoCriacao c = CriarBoletos(bancoBol(), pedidoBol(conta, {a}, false));
    const QDateTime agora(QDate(2024, 7, 5), QTime(11, 0));
    comRespostaPerdida(QStringLiteral("exclusao_boleto_proxy"), [&](QSqlDatabase db, const std::function<void()>& cortar) {
        cortar();
        try {
            ExcluirBoleto(db, c.boletos.at(0), QStringLiteral("ANA"), agora);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "o que foi gravado foi dado como falha: " << e.what();
        }
        EXPECT_EQ(linhaBol(QStringLiteral("SELECT b.excluido, COALESCE(r.boleto_referencia, 0), r.gerar_boleto FROM boletos "
                                          "b, receber r WHERE b.lancamento = %1 AND r.lancamento = %2")
                               .arg(c.boletos.at(0))
                               .arg(a)),
                  "true|0|N");
        EXPECT_THROW(ExcluirBoleto(db, c.boletos.at(0), QStringLiteral("ANA"), agora), ERemessaBoleto);
    });
}

// The same listing imported by two stations at once: each line stored once.
TEST(BoletosConferencia, TwoStationsImportingOneListingStoreEachLineOnce)
{
    QTemporaryDir pasta;
    QStringList linhas;
    for (int i = 0; i < 11; ++i) linhas << QStringLiteral("CABECALHO %1").arg(i + 1);
    for (int i = 0; i < 20; ++i) {
        QString l(180, u' ');
        l.replace(0, 4, QStringLiteral("237 "));
        l.replace(36, 10, QStringLiteral("01/04/2024"));
        l.replace(63, 31, QStringLiteral("%1 CLIENTE").arg(900 + i).leftJustified(31));
        l.replace(110, 10, QStringLiteral("10/04/2024"));
        l.replace(144, 12, QStringLiteral("%1,00").arg(i + 1).rightJustified(12));
        l.replace(164, 12, QStringLiteral("%1,00").arg(i + 1).rightJustified(12));
        linhas << l;
    }
    const QString caminho = pasta.filePath(QStringLiteral("pagos.txt"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas.join(QStringLiteral("\r\n")).toUtf8());
    }
    sqlBol(QStringLiteral("DELETE FROM importacao_boletos"));
    std::atomic<int> importadas{0}, erros{0};
    duasEstacoes(QStringLiteral("conferencia_estacao_"), [&](QSqlDatabase db, int) {
        try {
            importadas += ImportarConferencia(db, caminho).importadas;
        } catch (const std::exception&) {
            ++erros;
        }
    });
    EXPECT_EQ(erros.load(), 0);
    EXPECT_EQ(importadas.load(), 20);
    EXPECT_EQ(valorBol(QStringLiteral("SELECT count(*) FROM importacao_boletos")).toInt(), 20);
}

TEST(BoletosConferencia, OneTransactionStoredLinesSkippedBadLineNamed)
{
    QTemporaryDir pasta;
    const auto linha = [](const char* banco, const char* emissao, const char* cliente, const char* pagamento,
                          const char* valor, const char* pago) {
        QString l(180, u' ');
        l.replace(0, 4, QString::fromLatin1(banco));
        l.replace(36, 10, QString::fromLatin1(emissao));
        l.replace(63, 31, QString::fromLatin1(cliente).leftJustified(31));
        l.replace(110, 10, QString::fromLatin1(pagamento));
        l.replace(144, 12, QString::fromLatin1(valor).rightJustified(12));
        l.replace(164, 12, QString::fromLatin1(pago).rightJustified(12));
        return l;
    };
    QStringList cab;
    for (int i = 0; i < 11; ++i) cab << QStringLiteral("CABECALHO %1").arg(i + 1);
    const auto gravar = [&](const QString& nome, const QStringList& linhas) {
        const QString c = pasta.filePath(nome);
        QFile f(c);
        f.open(QIODevice::WriteOnly);
        f.write((cab + linhas).join(QStringLiteral("\r\n")).toUtf8());
        return c;
    };
    sqlBol(QStringLiteral("DELETE FROM importacao_boletos"));
    const QStringList dados = {linha("237", "01/04/2024", "  000123 MARIA SOUZA  ", "10/04/2024", "1234,50", "1234,50"),
                               linha("237", "02/04/2024", "SEM CODIGO", "11/04/2024", "10,00", "10,50")};
    const ResultadoConferencia r = ImportarConferencia(bancoBol(), gravar(QStringLiteral("a.txt"), dados));
    EXPECT_EQ(r.importadas, 2);
    EXPECT_EQ(linhaBol(QStringLiteral("SELECT codigo_banco, COALESCE(codigo_cliente, 0), nome_cliente, data_emissao, "
                                      "data_pagamento, valor, valor_pago FROM importacao_boletos ORDER BY codigo")),
              "237|123|000123 MARIA SOUZA|2024-04-01|2024-04-10|1234.50|1234.50 "
              "237|0|SEM CODIGO|2024-04-02|2024-04-11|10.00|10.50");
    // Imported again with one new line: the stored ones skipped.
    const ResultadoConferencia r2 = ImportarConferencia(
        bancoBol(), gravar(QStringLiteral("b.txt"),
                           dados + QStringList{linha("748", "03/04/2024", "7 JOAO", "12/04/2024", "5,00", "5,00")}));
    EXPECT_EQ(r2.importadas, 1);
    EXPECT_EQ(r2.repetidas, 2);
    // A thousands point stops the import, naming the line; nothing of the file is stored.
    try {
        ImportarConferencia(bancoBol(), gravar(QStringLiteral("c.txt"),
                                               {linha("1", "04/04/2024", "8 ANA", "13/04/2024", "7,00", "7,00"),
                                                linha("1", "04/04/2024", "9 LU", "13/04/2024", "1.234,50", "1,00")}));
        ADD_FAILURE() << "aceito";
    } catch (const EConferenciaBoleto& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Linha 13: valor \"1.234,50\""))) << e.what();
    }
    // A date that is none names its field as written.
    try {
        ImportarConferencia(bancoBol(), gravar(QStringLiteral("e.txt"), {linha("1", "31/02/2024", "8 ANA", "13/04/2024", "7,00", "7,00")}));
        ADD_FAILURE() << "aceito";
    } catch (const EConferenciaBoleto& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Linha 12: data de emissão \"31/02/2024\" não é uma data (dd/mm/aaaa). Nada foi importado."));
    }
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COUNT(*) FROM importacao_boletos")).toInt(), 3);
    // Only the header: nothing, and said so by the counts.
    EXPECT_EQ(ImportarConferencia(bancoBol(), gravar(QStringLiteral("d.txt"), {})).importadas, 0);
    EXPECT_THROW(ImportarConferencia(bancoBol(), pasta.filePath(QStringLiteral("nada.txt"))), EConferenciaBoleto);
    // Past the bounds: refused naming the bound, before anything is read into lines or stored.
    struct Grande {
        const char* nome;
        QByteArray bytes;
        QString recusa;
    };
    const QByteArray umaLinha = linha("237", "01/04/2024", "1 MARIA", "10/04/2024", "1,00", "1,00").toUtf8() + "\r\n";
    const QByteArray muitasLinhas = QByteArray("\n").repeated(kConferenciaMaxLinhas + 1);
    const QByteArray grande = umaLinha.repeated(int(kConferenciaMaxBytes / umaLinha.size()) + 1);
    const Grande grandes[] = {
        {"linhas.txt", muitasLinhas,
         QStringLiteral("O arquivo passa de %1 linhas, o limite da importação de boletos pagos. Nada foi importado.")
             .arg(kConferenciaMaxLinhas)},
        {"bytes.txt", grande,
         QStringLiteral("O arquivo tem %1 bytes, acima do limite de %2 bytes da importação de boletos pagos. Nada foi "
                        "importado.")
             .arg(grande.size())
             .arg(kConferenciaMaxBytes)},
    };
    for (const Grande& g : grandes) {
        SCOPED_TRACE(g.nome);
        QFile f(pasta.filePath(QString::fromLatin1(g.nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(g.bytes);
        f.close();
        EXPECT_LT(qvrtest::PicoDe(g.nome, [&] {
                      try {
                          ImportarConferencia(bancoBol(), f.fileName());
                          ADD_FAILURE() << "aceito";
                      } catch (const EConferenciaBoleto& e) {
                          EXPECT_EQ(e.Message(), g.recusa);
                      }
                  }),
                  8 * 1024)
            << "kB";
    }
    EXPECT_EQ(valorBol(QStringLiteral("SELECT COUNT(*) FROM importacao_boletos")).toInt(), 3);
}
