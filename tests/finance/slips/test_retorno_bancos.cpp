// The round trip a shop lives with its bank, on a real database through the slip desk: receivables
// → slips → the remittance the desk writes → the bank's return file answering it → import, for
// every bank built and every layout it writes (a test keeps the table whole). Each return is a
// real bank file where one is kept (tests/finance/slips/retornos, see its README), else the bank
// tests' own file or one made from the layout; its header and records are kept, with our titles
// put into a liquidation record as the bank's file carries them: the nosso número (or, for a bank
// that numbers its titles, the document) as our remittance wrote it, the face value, the amount
// paid, interest, discount and the bank's tariff where its layout has them. Beside them stay the
// file's own titles (unknown to the shop), a registration answer for one of ours, a title no slip
// carries and a line the reader must skip.
#include "banking/core/banco.h"
#include "finance/slips/criacao_boletos.h"
#include "finance/slips/montador_boleto.h"
#include "finance/slips/remessa_boletos.h"
#include "finance/slips/retorno_boletos.h"
#include "finance/slips/ui/frm_boletos.h"
#include "platform/messagebox.h"
#include "platform/cp1252.h"
#include "shell/funcoes_sql.h"
#include "support/leitura_pdf.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QTableWidget>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <set>

using namespace Boletos;

namespace {

QSqlDatabase bancoRb()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("retorno_bancos_teste"));
    return db;
}

QVariant valorRb(const QString& sql, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(sql, p, bancoRb()); }
void sqlRb(const QString& sql, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(sql, p, bancoRb()); }

QString linhaRb(const QString& sql, const funcoes::Parametros& p = {})
{
    QSqlQuery q(bancoRb());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, p);
    QStringList r;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
        r << c.join(u'|');
    }
    return r.join(u' ');
}

// A bank account as a bank's return header states the beneficiary.
struct ContaRb {
    const char *banco, *agencia, *digitoAgencia, *conta, *digitoConta, *convenio, *cedente, *cnpj;
    const char* transmissao = "";
    const char* modalidade = "";  // the slip setting some banks' numbers and files carry
    const char* operacao = "";    // contas.operacao, for the banks whose free field carries it
};

int inserirContaRb(const ContaRb& c, qint64 inicial)
{
    const auto t = [](const char* s) { return QString::fromLatin1(s); };
    return valorRb(QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, digito_agencia, n_conta, "
                                  "digito_conta, codigo_cedente, codigo_convenio, pessoa, cpf_cnpj, nome_cidade, nome_estado, "
                                  "nosso_numero_inicial, codigo_transmissao, operacao) VALUES ('PADARIA SAO JOAO LTDA', :b, :a, :da, :n, "
                                  ":dc, :ced, :conv, 'J', :cnpj, 'SAO PAULO', 'SP', :i, :tr, :op) RETURNING codigo"),
                   {{QStringLiteral(":b"), t(c.banco)},
                    {QStringLiteral(":a"), t(c.agencia)},
                    {QStringLiteral(":da"), t(c.digitoAgencia)},
                    {QStringLiteral(":n"), t(c.conta)},
                    {QStringLiteral(":dc"), t(c.digitoConta)},
                    {QStringLiteral(":ced"), t(c.cedente)},
                    {QStringLiteral(":conv"), t(c.convenio)},
                    {QStringLiteral(":cnpj"), t(c.cnpj)},
                    {QStringLiteral(":i"), inicial},
                    {QStringLiteral(":tr"), t(c.transmissao)},
                    {QStringLiteral(":op"), t(c.operacao)}})
        .toInt();
}

void estacaoRb(int cnab, const QString& pasta)
{
    sqlRb(QStringLiteral("DELETE FROM parametros_boleto WHERE estacao = 1"));
    sqlRb(QStringLiteral("INSERT INTO parametros_boleto (estacao, cnab, path_bancos, carteira) VALUES (1, :c, :p, '09')"),
          {{QStringLiteral(":c"), cnab}, {QStringLiteral(":p"), pasta}});
    sqlRb(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 1"));
    sqlRb(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_razaosocial, emitente_nomefantasia, "
                         "emitente_logradouro, emitente_bairro, emitente_cep, emitente_telefone) VALUES (1, 1, "
                         "'PADARIA SAO JOAO LTDA', 'PADARIA SAO JOAO', 'RUA A', 'CENTRO', '01310-100', '1133334444')"));
    sqlRb(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, endereco, numero, bairro, nome_cidade, "
                         "nome_estado, cep, email) VALUES (700, 'JOSE DA SILVA', 'F', '123.456.789-09', 'RUA DAS FLORES', "
                         "'10', 'CENTRO', 'CAMPINAS', 'SP', '13010-050', 'jose@exemplo.com.br') ON CONFLICT DO NOTHING"));
}

int receberRb(const char* valor)
{
    return valorRb(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, abc, valor, "
                                  "recebido, gerar_boleto, historico) VALUES (700, 'JOSE DA SILVA', '2024-04-10', "
                                  "'2024-05-10', '1/1', CAST(:x AS numeric), 'N', 'N', 'VENDA A PRAZO') RETURNING lancamento"),
                   {{QStringLiteral(":x"), QString::fromLatin1(valor)}})
        .toInt();
}

// One slip per receivable on the account, in the receivables' order.
void criarBoletosRb(int conta, const std::vector<int>& receber, const char* carteira, const char* modalidade = "")
{
    PedidoCriacao p;
    const auto lista = Candidatos(bancoRb(), {QDate(2000, 1, 1), QDate(2100, 1, 1), 0, false, DatasCandidatos::Periodo, {}});
    for (int r : receber)
        for (const auto& c : lista)
            if (c.lancamento == r) p.lista.push_back(c);
    ASSERT_EQ(p.lista.size(), receber.size());
    p.umBoleto = false;
    p.vencimento = QDate(2024, 5, 10);
    p.ajustes = PadroesDaEstacao(bancoRb(), 1);
    p.ajustes.codigoConta = conta;
    p.ajustes.carteira = QString::fromLatin1(carteira);
    if (*modalidade) p.ajustes.modalidade = QString::fromLatin1(modalidade);
    p.estacao = 1;
    p.hoje = QDate(2024, 4, 30);
    CriarBoletos(bancoRb(), p);
}

QStringList linhasRb(const QString& caminho, bool* crlf = nullptr)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QString texto = Cp1252::decode(f.readAll());
    if (crlf) *crlf = texto.contains(QStringLiteral("\r\n"));
    QStringList l = texto.split(QRegularExpression(QStringLiteral("\r?\n")));
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
}

// A bank's real file of tests/finance/slips/retornos, or (a path) one of the bank tests' own fixtures
// made from the layout.
QString fixtureRb(const char* nome)
{
    const QString raiz = qEnvironmentVariable("QVR_SOURCE_DIR");
    if (QLatin1String(nome).contains(u'/')) return raiz + u'/' + QLatin1String(nome);
    return raiz + QStringLiteral("/tests/finance/slips/retornos/") + QLatin1String(nome);
}

// A text placed at a 1-based position, the line widened with blanks when the bank cut it short.
void porRb(QString& linha, int pos, const QString& texto)
{
    if (linha.size() < pos - 1 + texto.size()) linha = linha.leftJustified(pos - 1 + static_cast<int>(texto.size()), u' ');
    linha.replace(pos - 1, texto.size(), texto);
}

QString centavosRb(Currency v, int largura) { return QString::number(v.roundTo(2).raw() / 100).rightJustified(largura, u'0'); }

// What a title of ours gets in the return.
struct PagamentoRb {
    Currency face, pago, juros, desconto, tarifa;
    QString ocorrencia;  // empty: the template's own (a liquidation)
};

// How one bank's file carries a title.
struct CasoRb {
    const char* nome;
    int cnab;
    const char* fixture;
    ContaRb conta;
    const char* carteira;
    int remPos, remLen;  // the nosso número in our remittance's detail (400) or segment P (240)
    int retPos;          // ... and in the return's detail (400) or segment T (240), same width
    int modelo;          // 0-based index of the return's liquidation line (400) or its segment T (240)
    int pagoPos = 254;   // CNAB 400: where the paid amount goes (13 digits)
    bool pagoLiquido = false;  // CNAB 400: that field holds the amount less the tariff
    std::vector<std::pair<int, const char*>> cabecalho = {};  // header edits: our CNPJ where the bank's is no CNPJ
    const char* liquidacao = nullptr;  // the liquidation code, when the file has no liquidation line to copy
    int tarifaPos = 0;  // where the tariff goes; 0: 176 (CNAB 400), 199 (CNAB 240 segment T)
    const char* detalhe400 = nullptr;  // how our remittance's CNAB 400 details begin; nullptr: "1" (or "7")
    int facePos = 153;  // CNAB 400: where the face value goes (13 digits)
    int descontoPos = 241, jurosPos = 267;  // CNAB 400: where the discount and the interest go; 0: the file has none
    int ocorrenciaPos = 109;  // CNAB 400: where the occurrence code goes
    bool semTarifa = false;   // the bank's return carries no tariff
    int tarifaLen = 13;       // CNAB 400: the tariff's width
    int cnabRetorno = 0;      // the return's layout when the bank answers in another one; 0: the remittance's
    // CNAB 240: the face value in segment T, interest, discount, amount paid and net credit in
    // segment U (0: the layout has no such field)
    int faceT = 82, jurosU = 18, descontoU = 33, pagoU = 78, liquidoU = 93;
    // The return's width of the number when it is not the remittance's (the number then zero-filled
    // to it), and a second place a CNAB 400 return carries it
    int retLen = 0, retPos2 = 0, retLen2 = 0;
    // A header the bank cut short: blanks put back after its 0-based position, before anything else
    int cabecalhoCurto = 0, faltamNoCabecalho = 0;
};

// A copy of the template line(s) carrying one title.
QStringList tituloRb(const CasoRb& k, const QStringList& arquivo, const QString& nn, PagamentoRb p)
{
    if (p.ocorrencia.isEmpty() && k.liquidacao) p.ocorrencia = QString::fromLatin1(k.liquidacao);
    const auto numero = [&](int largura) {
        return largura ? QString::number(nn.trimmed().toLongLong()).rightJustified(largura, u'0') : nn;
    };
    if ((k.cnabRetorno ? k.cnabRetorno : k.cnab) == 400) {
        QString l = arquivo[k.modelo];
        porRb(l, k.retPos, numero(k.retLen));
        if (k.retPos2) porRb(l, k.retPos2, numero(k.retLen2));
        porRb(l, k.facePos, centavosRb(p.face, 13));
        if (!k.semTarifa) porRb(l, k.tarifaPos ? k.tarifaPos : 176, centavosRb(p.tarifa, k.tarifaLen));
        if (k.descontoPos) porRb(l, k.descontoPos, centavosRb(p.desconto, 13));
        porRb(l, k.pagoPos, centavosRb(k.pagoLiquido ? p.pago - p.tarifa : p.pago, 13));
        if (k.jurosPos) porRb(l, k.jurosPos, centavosRb(p.juros, 13));
        if (!p.ocorrencia.isEmpty()) porRb(l, k.ocorrenciaPos, p.ocorrencia);
        return {l};
    }
    QString t = arquivo[k.modelo], u = arquivo[k.modelo + 1];
    porRb(t, k.retPos, numero(k.retLen));
    porRb(t, k.faceT, centavosRb(p.face, 15));
    porRb(t, k.tarifaPos ? k.tarifaPos : 199, centavosRb(p.tarifa, 15));
    if (!p.ocorrencia.isEmpty()) porRb(t, 16, p.ocorrencia);
    if (k.jurosU) porRb(u, k.jurosU, centavosRb(p.juros, 15));
    if (k.descontoU) porRb(u, k.descontoU, centavosRb(p.desconto, 15));
    porRb(u, k.pagoU, centavosRb(p.pago, 15));
    if (k.liquidoU) porRb(u, k.liquidoU, centavosRb(p.pago - p.tarifa, 15));
    return {t, u};
}

// The nosso número of each title, as our remittance wrote it, in the order of the titles.
QStringList numerosDaRemessaRb(const CasoRb& k, const QStringList& remessa)
{
    QStringList r;
    for (const QString& l : remessa) {
        const bool detalhe = k.cnab == 400 ? (k.detalhe400 ? l.startsWith(QLatin1String(k.detalhe400))
                                                          : l.startsWith(u'1') || l.startsWith(u'7'))
                                           : l.size() >= 14 && l.at(7) == u'3' && l.at(13) == u'P';
        if (detalhe) r << l.mid(k.remPos - 1, k.remLen);
    }
    return r;
}

// A case with the fields its bank moves from the usual places.
CasoRb com(CasoRb k, void (*mudar)(CasoRb&))
{
    mudar(k);
    return k;
}

const std::vector<CasoRb>& casosRb()
{
    static const std::vector<CasoRb> casos = {
        // The 240 file's header names a CNPJ that fails its check digits: ours goes in its place.
        {"Sicredi 240", 240, "CNAB240SICREDI.CRT",
         {"SICRED", "0390", "0", "4146", "8", "", "04346", "11.222.333/0001-81"}, "1", 38, 9, 38, 2, 254, false,
         {{19, "11222333000181"}}, "06"},
        {"Banrisul 400", 400, "CNAB400BANRISUL.RET", {"BANRISUL", "0000", "", "0", "", "", "000000000", "11.222.333/0001-81"}, "1", 63, 10, 63,
         1},
        {"Banco do Brasil 400, convênio de 7", 400, "CBR64310.RET",
         {"BANCO DO BRASIL", "3325", "1", "28935", "3", "1622420", "1622420", "11.222.333/0001-81"}, "17", 71, 10, 71, 1},
        {"Banco do Brasil 240", 240, "CNAB240.RET",
         {"BANCO DO BRASIL", "1234", "5", "5432", "1", "1999957", "", "35.643.899/0001-45"}, "17", 38, 20, 38, 2},
        {"Santander 240", 240, "CNAB240SANTANDER.RET",
         {"SANTANDER", "3163", "8", "13002862", "5", "", "7401949", "15.680.668/0001-02", "316380130028625"}, "101",
         45, 13, 41, 4, 254, false, {}, nullptr, 194},
        {"Itaú 400", 400, "CNAB400ITAU.RET", {"ITAU", "0730", "0", "03511", "0", "", "", "16.733.872/0001-07"}, "109", 63, 8,
         63, 1, 254, true},
        {"Bradesco 400", 400, "CNAB400BRADESCO.RET",
         {"BRADESCO", "1467", "0", "19669", "P", "", "4540691", "12.095.870/0001-70"}, "09", 71, 11, 71, 1, 254, false, {}, "06"},
        {"BRB 400", 400, "CNAB400BANCOBRASILIA.RET", {"BRB", "0000", "1", "0", "1", "", "", "11.222.333/0001-81"}, "1", 210, 12, 71, 1, 258, false, {}, nullptr, 180, "01", 157, 245, 206},
        {"Banco do Nordeste 400", 400, "CNAB400BANCONORDESTE.RET",
         {"BANCO DO NORDESTE", "0217", "0", "5691", "1", "", "", "17.284.745/0001-22"}, "21", 63, 7, 63, 1},
        // the bank tests' own files, made from the layouts
        {"Banco do Brasil 400, convênio de 6", 400, "tests/banking/bancobrasil/retorno400.ret",
         {"BANCO DO BRASIL", "3333", "4", "5555", "6", "123456", "123456", "11.222.333/0001-81"}, "18", 63, 11, 63, 2},
        {"Bradesco 240", 240, "tests/banking/bradesco/retorno240.ret",
         {"BRADESCO", "01234", "5", "12345", "6", "4455667", "4455667", "11.222.333/0001-81"}, "09", 46, 11, 46, 4},
        {"Itaú 240", 240, "tests/banking/itau/retorno240.ret",
         {"ITAU", "0057", "", "12345", "7", "", "", "11.222.333/0001-81"}, "109", 41, 8, 41, 4},
        {"Caixa 400", 400, "tests/banking/caixa/retorno400.ret",
         {"CAIXA ECONOMICA", "1234", "0", "12345", "6", "", "123456", "11.222.333/0001-81"}, "RG", 59, 15, 59, 2},
        {"Caixa 240", 240, "tests/banking/caixa/retorno240.ret",
         {"CAIXA ECONOMICA", "01234", "0", "12345", "6", "", "123456", "11.222.333/0001-81"}, "RG", 43, 15, 42, 4},
        {"Santander 400", 400, "tests/banking/santander/retorno400.ret",
         {"SANTANDER", "1234", "0", "123", "9", "", "123456789", "11.222.333/0001-81", "12340012345678"}, "101", 63, 8, 63, 2},
        {"Alfa 400", 400, "tests/banking/alfa/retorno400.ret", {"BANCO ALFA", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81"}, "09", 71, 11, 71, 3},
        {"Cresol 400", 400, "tests/banking/cresol/retorno400.ret", {"BANCO CRESOL", "1234", "5", "12345", "6", "987654", "987654", "11.222.333/0001-81"}, "09", 71, 11, 71, 3},
        {"MoneyPlus 400", 400, "tests/banking/moneyplus/retorno400.ret", {"MONEY PLUS", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81"}, "09", 71, 11, 71, 3},
        {"Sisprime 400", 400, "tests/banking/sisprime/retorno400.ret", {"UNIPRIME NORTE PR", "1234", "5", "12345", "6", "445566", "445566", "11.222.333/0001-81"}, "09", 71, 11, 71, 3},
        {"Uniprime 400", 400, "tests/banking/uniprime/retorno400.ret", {"UNIPRIME", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81"}, "09", 71, 11, 71, 3},
        {"Cecred 400", 400, "tests/banking/cecred/retorno400.ret",
         {"BANCO CECRED", "0101", "5", "123456", "7", "", "000042", "11.222.333/0001-81"}, "01", 64, 17, 64, 3},
        {"Cecred 240", 240, "tests/banking/cecred/retorno240.ret",
         {"BANCO CECRED", "00101", "5", "123456", "7", "10203", "", "11.222.333/0001-81"}, "01", 38, 17, 38, 5},
        {"Safra 400", 400, "tests/banking/safra/retorno400.ret",
         {"BANCO SAFRA", "01234", "4", "12345", "6", "", "00000004455667", "11.222.333/0001-81"}, "1", 63, 9, 63, 2},
        // the remittance writes bank, number in 16 and digit; the return the number's last ten
        {"Unicred RS 400", 400, "tests/banking/unicredrs/retorno400.ret",
         {"UNICRED RS", "0101", "5", "1234567", "8", "", "987654", "11.222.333/0001-81"}, "001", 72, 10, 71, 3},
        {"Safra-Bradesco 400", 400, "tests/banking/safrabradesco/retorno400.ret",
         {"SAFRA BRADESCO", "1234", "5", "7654321", "8", "", "12340765432108", "11.222.333/0001-81"}, "09", 63, 9, 63, 2},
        // segment P writes the number and its digit at 38-48; segment T the number alone at 46-55
        {"Unicred RS 240", 240, "tests/banking/unicredrs/retorno240.ret",
         {"UNICRED RS", "0101", "5", "1234567", "8", "", "987654", "11.222.333/0001-81"}, "001", 38, 10, 46, 4},
        // the number and its digit at 193-203 of the remittance, the last eleven of 46-62 in the return
        {"Unicred ES 400", 400, "tests/banking/unicredes/retorno400.ret",
         {"UNICRED ES", "0101", "5", "123456", "7", "", "987654", "11.222.333/0001-81"}, "1", 193, 11, 52, 3},
        {"Unicred ES 240", 240, "tests/banking/unicredes/retorno240.ret",
         {"UNICRED ES", "0101", "5", "123456", "7", "", "987654", "11.222.333/0001-81"}, "1", 38, 11, 47, 4},
        // layout 1.1: the twenty-digit number at 57-76 both ways, the operation at 77-78, a tariff of ten
        // digits at 166; its discount and interest are in four places (left as the model has them, zeros)
        com({"CrediSIS 400", 400, "tests/banking/credisis/retorno400-v11.ret",
             {"CREDISIS", "1234", "5", "12345", "6", "123456", "", "11.222.333/0001-81"}, "18", 57, 20, 57, 1, 254, false, {}, "02", 166},
            [](CasoRb& k) {
                k.tarifaLen = 10;
                k.descontoPos = k.jurosPos = 0;
                k.ocorrenciaPos = 77;
            }),
        // the number's six at the end of segment P's twenty-digit box and at 52-57 of segment T
        {"CrediSIS 240", 240, "tests/banking/credisis/retorno240.ret",
         {"CREDISIS", "1234", "5", "12345", "6", "123456", "", "11.222.333/0001-81"}, "18", 52, 6, 52, 5},
        // the generic reader's number at 71, where the remittance's composition has it after agency,
        // modality and carteira
        {"Mercantil 400", 400, "tests/banking/mercantil/retorno400.ret",
         {"BANCO MERCANTIL", "1234", "5", "12345", "6", "", "123456789", "11.222.333/0001-81"}, "01", 71, 6, 71, 2},
        // a CSB title: the slip's field of convênio, number and digit written at 63, read at 127
        {"HSBC 400", 400, "tests/banking/hsbc/retorno400.ret",
         {"HSBC", "0123", "5", "45678", "", "", "456789", "11.222.333/0001-81"}, "CSB", 63, 11, 127, 2},
        {"Bic 400", 400, "tests/banking/bic/retorno400.ret",
         {"BIC BANCO", "1234", "5", "12345", "6", "", "345", "11.222.333/0001-81", "1234567890", "012"}, "09", 64, 6, 71, 3, 254, false,
         {{27, "00000000000000000345"}}},
        {"Citibank 240", 240, "tests/banking/citibank/retorno240.ret",
         {"CITIBANK", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81", "", "1"}, "112", 38, 11, 46, 4},
        {"BTG Pactual 240", 240, "tests/banking/btg/retorno240.ret",
         {"BTG PACTUAL", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81"}, "01", 38, 11, 47, 4},
        {"Unicred SC 400", 400, "tests/banking/unicredsc/retorno400.ret", {"UNICRED SC", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81"}, "09", 71, 11, 71, 3},
        {"Unicred SC 240", 240, "tests/banking/unicredsc/retorno240.ret", {"UNICRED SC", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81"}, "09", 38, 11, 46, 4},
        {"Cresol SC/RS 400", 400, "tests/banking/cresolscrs/retorno400.ret", {"BANCO CRESOL SCRS", "1234", "5", "12345", "6", "987654", "987654", "11.222.333/0001-81"}, "09", 71, 11, 71, 3},
        {"Bradesco Sicoob 400", 400, "tests/banking/bradescosicoob/retorno400.ret", {"BRADESCO SICOOB", "1234", "5", "12345", "6", "12", "", "11.222.333/0001-81"}, "09", 76, 6, 76, 2},
        {"Banestes 240", 240, "tests/banking/banestes/retorno240.ret",
         {"BANESTES", "12", "5", "12345", "6", "4455667", "4455667", "11.222.333/0001-81", "", "2"}, "11", 38, 8, 38, 4},
        {"Banestes 400", 400, "tests/banking/banestes/retorno400.ret",
         {"BANESTES", "12", "5", "12345", "6", "4455667", "4455667", "11.222.333/0001-81", "", "2"}, "11", 63, 8, 63, 2},
        {"Banese 400", 400, "tests/banking/banese/retorno400.ret",
         {"BANESE", "01", "", "12345678", "9", "4455", "123459", "11.222.333/0001-81"}, "1", 63, 8, 63, 2},
        {"ABC Brasil 240", 240, "tests/banking/abc/retorno240.ret",
         {"BANCO ABC BRASIL", "0001", "5", "24612345", "6", "4455667", "4455667", "11.222.333/0001-81", "", "121", "0000001"}, "1",
         47, 10, 47, 4},
        // segment T one position on (face at 83, tariff at 200), the amount paid at 63 of segment U
        com({"Banco do Brasil Sicoob 240", 240, "tests/banking/bbsicoob/retorno240.ret",
             {"BANCO DO BRASIL SICOOB", "3333", "4", "12345", "6", "1234567890", "", "11.222.333/0001-81", "98765"}, "17", 38, 20, 38, 5,
             254, false, {}, nullptr, 200},
            [](CasoRb& k) { k.faceT = 83; k.pagoU = 63; k.liquidoU = 0; }),
        {"Banco da Amazônia 240", 240, "tests/banking/amazonia/retorno240.ret",
         {"BANCO DA AMAZONIA", "123", "4", "12345", "6", "1234", "778899", "11.222.333/0001-81"}, "1", 38, 20, 38, 5},
        {"Banese 240", 240, "tests/banking/banese/retorno240.ret",
         {"BANESE", "01", "", "12345678", "9", "4455", "123459", "11.222.333/0001-81"}, "1", 43, 15, 42, 4},
        // Pine and the banks on its records and reader (the number where each writes and reads it):
        // the paid field holds the interest the file repeats beside it, and no tariff
        com({"Pine 400", 400, "tests/banking/pine/retorno400.ret",
             {"BANCO PINE", "0001", "5", "123456", "6", "4455667", "4455667", "11.222.333/0001-81"}, "112", 63, 10, 63, 3, 254, false,
             {{27, "4455667             "}}},
            [](CasoRb& k) { k.semTarifa = true; }),
        com({"Pine Bradesco 400", 400, "tests/banking/pine/retorno400.ret",
             {"BANCO PINE BRADESCO", "0001", "5", "123456", "7", "", "12345", "11.222.333/0001-81"}, "09", 75, 11, 95, 3},
            [](CasoRb& k) { k.retLen = 11; k.semTarifa = true; }),
        {"Original 400", 400, "tests/banking/original/retorno400.ret",
         {"BANCO ORIGINAL", "0001", "5", "123456", "7", "", "12345", "11.222.333/0001-81", "", "", "1234567"}, "112", 63, 10, 63, 3},
        {"Industrial do Brasil 400", 400, "tests/banking/industrial/retorno400.ret",
         {"BANCO INDUSTRIAL BRASIL", "0001", "5", "123456", "7", "", "12345", "11.222.333/0001-81", "", "", "1234567"}, "110", 63, 10,
         63, 3},
        {"Fibra 400", 400, "tests/banking/fibra/retorno400.ret",
         {"BANCO FIBRA", "0001", "", "123456", "", "", "12345", "11.222.333/0001-81", "", "", "1234567"}, "110", 63, 10, 63, 3},
        com({"Daycoval 400", 400, "tests/banking/daycoval/retorno400.ret",
             {"DAYCOVAL", "0001", "5", "1234567", "8", "", "12345", "11.222.333/0001-81", "", "", "1234567"}, "121", 63, 8, 63, 3},
            [](CasoRb& k) { k.retPos2 = 86; k.retLen2 = 10; }),
        com({"Sofisa Santander 400", 400, "tests/banking/sofisasantander/retorno400.ret",
             {"BANCO SOFISA SANTANDER", "0001", "5", "123456", "7", "", "1234567", "11.222.333/0001-81", "TRANSM01", "101"}, "101", 74,
             12, 63, 3},
            [](CasoRb& k) { k.retLen = 11; }),
        com({"Sofisa Itaú 400", 400, "tests/banking/sofisaitau/retorno400.ret",
             {"BANCO SOFISA ITAU", "0001", "", "12345", "6", "", "", "11.222.333/0001-81", "TRANSM01"}, "109", 74, 13, 63, 2, 254, true},
            [](CasoRb& k) { k.retLen = 8; }),
        {"Votorantim 400", 400, "tests/banking/votorantim/retorno400.ret",
         {"BANCO VOTORANTIM", "00001", "5", "1234567", "8", "1234567890", "12345", "11.222.333/0001-81"}, "1", 63, 10, 63, 3},
        com({"Pefisa 400", 400, "tests/banking/pefisa/retorno400.ret",
             {"BANCO PEFISA", "0001", "", "1234567", "7", "", "12345", "11.222.333/0001-81", "12345677"}, "10", 64, 10, 71, 3},
            [](CasoRb& k) { k.retLen = 10; }),
        // the occurrence at 110, the face value at 154 and what was received at 253, nothing else
        com({"BS2 400", 400, "tests/banking/bs2/retorno400.ret",
             {"BS2", "0001", "5", "1234567", "", "", "1234567", "11.222.333/0001-81"}, "01", 60, 10, 60, 3, 253},
            [](CasoRb& k) {
                k.retLen = 11;
                k.ocorrenciaPos = 110;
                k.facePos = 154;
                k.descontoPos = k.jurosPos = 0;
                k.semTarifa = true;
            }),
        // the bank numbers the title: "remPos" and "retPos" are the document the remittance sent at 111
        // and the return gives back at 117
        {"Rendimento 400", 400, "tests/banking/rendimento/retorno400.ret",
         {"BANCO RENDIMENTO", "0001", "5", "1234567", "7", "", "12345", "11.222.333/0001-81"}, "09", 111, 10, 117, 3},
        com({"C6 400", 400, "tests/banking/c6/retorno400.ret",
             {"BANCO C6", "0001", "5", "1234567", "6", "4455667", "12345", "11.222.333/0001-81"}, "10", 64, 10, 63, 3},
            [](CasoRb& k) { k.retLen = 10; }),
        {"Caixa SICOB 400", 400, "tests/banking/caixasicob/retorno400.ret",
         {"CAIXA SICOB", "01234", "5", "00000123", "6", "4455667", "87000000123", "11.222.333/0001-81"}, "SR", 63, 10, 63, 2},
        {"Caixa SICOB 240", 240, "tests/banking/caixasicob/retorno240.ret",
         {"CAIXA SICOB", "01234", "5", "00000123", "6", "4455667", "87000000123", "11.222.333/0001-81"}, "SR", 47, 10, 47, 5},
        // files of this folder made from the layouts (retornos.py); Sicoob's tariff in seven digits at 182
        com({"Sicoob 400", 400, "sicoob400.ret", {"BANCOOB", "3069", "5", "123456789", "0", "", "1234567", "11.222.333/0001-81", "", "01"},
             "1", 67, 7, 67, 2, 254, false, {}, nullptr, 182},
            [](CasoRb& k) { k.tarifaLen = 7; }),
        {"Sicredi 400", 400, "sicredi400.ret", {"SICRED", "0710", "02", "45678", "9", "", "12345", "11.222.333/0001-81"}, "1", 48, 9,
         48, 2},
        {"Banrisul 240", 240, "banrisul240.ret", {"BANRISUL", "1102", "", "900015046", "1", "", "900015046", "11.222.333/0001-81"}, "1",
         38, 10, 38, 4},
        // the real file's header cut short by seventeen blanks after the beneficiary's name
        com({"Sicoob 240", 240, "CNAB240SICOOB.RET", {"BANCOOB", "03039", "0", "48981", "6", "", "", "82.991.308/0001-00"}, "1", 38, 10,
             38, 2},
            [](CasoRb& k) {
                k.cabecalhoCurto = 91;
                k.faltamNoCabecalho = 17;
            }),
        // a CNAB 400 remittance (on Santander's records, with the transmission code) answered in CNAB
        // 240, the only return the bank writes
        com({"ABC Brasil 400", 400, "tests/banking/abc/retorno240.ret",
             {"BANCO ABC BRASIL", "0001", "5", "24612345", "6", "4455667", "4455667", "11.222.333/0001-81", "1234567", "121", "0000001"},
             "1", 63, 7, 47, 4},
            [](CasoRb& k) {
                k.cnabRetorno = 240;
                k.retLen = 10;
            }),
        // Banks on another's records and reader, over that one's return files
        {"Safra 240", 240, "tests/banking/safra/retorno240.ret",
         {"BANCO SAFRA", "1234", "5", "12345", "6", "", "4455667", "11.222.333/0001-81"}, "1", 38, 9, 38, 4},
        {"MoneyPlus 240", 240, "tests/banking/moneyplus/retorno240.ret", {"MONEY PLUS", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81"}, "09", 46, 11, 46, 4},
        {"Cresol 240", 240, "tests/banking/cresol/retorno240.ret", {"BANCO CRESOL", "1234", "5", "12345", "6", "987654", "987654", "11.222.333/0001-81"}, "09", 46, 11, 38, 4},
        {"Athena Bradesco 400", 400, "CNAB400BRADESCO.RET",
         {"BANCO ATHENA BRADESCO", "1467", "0", "19669", "P", "", "4540691", "12.095.870/0001-70"}, "09", 71, 11, 71, 1, 254, false, {}, "06"},
        {"Athena Bradesco 240", 240, "tests/banking/bradesco/retorno240.ret",
         {"BANCO ATHENA BRADESCO", "01234", "5", "12345", "6", "4455667", "4455667", "11.222.333/0001-81"}, "09", 46, 11, 46, 4},
        {"Pense Bank 400", 400, "CBR64310.RET",
         {"PENSE BANK API", "3325", "1", "28935", "3", "1622420", "1622420", "11.222.333/0001-81"}, "17", 71, 10, 71, 1},
        {"Pense Bank 240", 240, "CNAB240.RET",
         {"PENSE BANK API", "1234", "5", "5432", "1", "1999957", "", "35.643.899/0001-45"}, "17", 38, 20, 38, 2},
        // the bank numbers the title (zeros at 90-100): "remPos" and "retPos" are the document sent at
        // 111-120 and given back at 98-107; the amount received at 160 is what was paid, and the file has no tariff
        com({"Inter 400", 400, "tests/banking/inter/retorno400.ret",
             {"BANCO INTER", "0001", "9", "12345678", "9", "", "1234567", "11.222.333/0001-81"}, "112", 111, 10, 98, 3, 160},
            [](CasoRb& k) { k.facePos = 125; k.descontoPos = k.jurosPos = 0; k.ocorrenciaPos = 90; k.semTarifa = true; }),
    };
    return casos;
}

std::string linhasDoResultadoRb(const ResultadoRetorno& res)
{
    std::string d;
    for (const auto& l : res.linhas)
        d += (l.nossoNumero + u' ' + l.valorRecebido.toString() + u' ' + l.situacao).toStdString() + "\n";
    return d + res.avisos.join(u'\n').toStdString() + "\n";
}

// The case of the table by its name.
const CasoRb& casoRb(const char* nome)
{
    for (const CasoRb& k : casosRb())
        if (QString::fromUtf8(k.nome) == QString::fromUtf8(nome)) return k;
    ADD_FAILURE() << "caso " << nome;
    return casosRb().front();
}

// The station on the case's layout, with no live slip and no counter left by another run.
void novoCasoRb(const CasoRb& k, const QTemporaryDir& pasta)
{
    estacaoRb(k.cnab, pasta.path());
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    sqlRb(QStringLiteral("DELETE FROM nosso_numero"));
}

// The new remittance of the slips made, without their PDF.
ResultadoRemessa remessaRb()
{
    PedidoRemessa pr;
    pr.estacao = 1;
    pr.agora = TDateTime::encodeDateTime(2024, 4, 30, 9, 0);
    pr.pdf = false;
    return GerarRemessa(bancoRb(), pr);
}

// The case's bank file with one title of ours after its model title (`mudar` edits its lines),
// written as the bank writes it; its path.
QString retornoRb(const CasoRb& k, const QTemporaryDir& pasta, const QString& nn, const PagamentoRb& p,
                  const std::function<void(QStringList&)>& mudar = {})
{
    bool crlf = true;
    QStringList arquivo = linhasRb(fixtureRb(k.fixture), &crlf);
    QStringList titulo = tituloRb(k, arquivo, nn, p);
    if (mudar) mudar(titulo);
    const int depois = k.modelo + static_cast<int>(titulo.size());
    for (int i = static_cast<int>(titulo.size()) - 1; i >= 0; --i) arquivo.insert(depois, titulo[i]);
    const QString caminho = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp1252::encode(arquivo.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")) + QStringLiteral("\r\n")));
    return caminho;
}

// A receivable's state and amount received: "S|100.00", "N|0".
QString recebidoRb(int lancamento)
{
    return linhaRb(QStringLiteral("SELECT recebido, COALESCE(valor_recebido, 0) FROM receber WHERE lancamento = :l"),
                   {{QStringLiteral(":l"), lancamento}});
}

}  // namespace

TEST(BoletosRetornoBancos, EachPaidTitleSettledOnceAtTheAmountPaid)
{
    // QVR_CASO_RB narrows the run to the cases whose name holds it, while a case is being written.
    const QString so = qEnvironmentVariable("QVR_CASO_RB");
    for (const CasoRb& k : casosRb()) {
        if (!so.isEmpty() && !QString::fromUtf8(k.nome).contains(so)) continue;
        SCOPED_TRACE(k.nome);
        QTemporaryDir pasta;
        estacaoRb(k.cnab, pasta.path());
        sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
        sqlRb(QStringLiteral("DELETE FROM nosso_numero"));
        const int conta = inserirContaRb(k.conta, 5000);
        // A paid with interest, B with a discount, C only registered by the bank.
        const int a = receberRb("100.00"), b = receberRb("80.00"), c = receberRb("50.00");
        criarBoletosRb(conta, {a, b, c}, k.carteira, k.conta.modalidade);
        PedidoRemessa pr;
        pr.estacao = 1;
        pr.agora = TDateTime::encodeDateTime(2024, 4, 30, 9, 0);
        ResultadoRemessa rem;
        try {
            rem = GerarRemessa(bancoRb(), pr);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        ASSERT_EQ(rem.arquivos.size(), 1u) << rem.recusas.join(u'\n').toStdString();
        // The slips' PDF as the desk writes it beside the file: one digitable line a title.
        {
            QFile pdf(rem.arquivos[0].pdf);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << rem.arquivos[0].pdf.toStdString();
            static const QRegularExpression digitavel(QStringLiteral("\\d{5}\\.\\d{5} \\d{5}\\.\\d{6} \\d{5}\\.\\d{6} \\d \\d{14}"));
            const QString texto = qvrtest::TextoDoPdf(pdf.readAll());
            std::set<QString> linhas;
            for (auto it = digitavel.globalMatch(texto); it.hasNext();) linhas.insert(it.next().captured());
            EXPECT_EQ(linhas.size(), 3u) << texto.toStdString();
        }
        const QStringList remessa = linhasRb(rem.arquivos[0].remessa);
        if (!so.isEmpty()) std::cerr << remessa.join(u'\n').toStdString() << "\n";
        const QStringList nn = numerosDaRemessaRb(k, remessa);
        if (nn.size() != 3) {
            ADD_FAILURE() << "títulos na remessa: " << nn.size() << "\n" << remessa.join(u'\n').toStdString();
            continue;
        }

        bool crlf = true;
        QStringList arquivo = linhasRb(fixtureRb(k.fixture), &crlf);
        if (k.faltamNoCabecalho) arquivo[0].insert(k.cabecalhoCurto, QString(k.faltamNoCabecalho, u' '));
        for (const auto& [pos, texto] : k.cabecalho) porRb(arquivo[0], pos, QString::fromLatin1(texto));
        const PagamentoRb pa{C("100.00"), C("103.50"), C("3.50"), C("0.00"), C("2.50"), {}};
        const PagamentoRb pb{C("80.00"), C("76.00"), C("0.00"), C("4.00"), C("1.90"), {}};
        const PagamentoRb pc{C("50.00"), C("0.00"), C("0.00"), C("0.00"), C("0.00"), QStringLiteral("02")};
        const PagamentoRb estranho{C("10.00"), C("10.00"), C("0.00"), C("0.00"), C("0.00"), {}};
        QStringList nossos = tituloRb(k, arquivo, nn[0], pa) + tituloRb(k, arquivo, nn[1], pb) + tituloRb(k, arquivo, nn[2], pc) +
                             tituloRb(k, arquivo, QString(nn[0].size(), u'0').replace(nn[0].size() - 3, 3, QStringLiteral("777")),
                                      estranho);
        // a line with text past the layout's width: skipped by the reader, and said so
        const int largura = k.cnabRetorno ? k.cnabRetorno : k.cnab;
        nossos << QString(largura, u'0') + QStringLiteral("X");
        const int depois = k.modelo + (largura == 400 ? 1 : 2);
        for (int i = static_cast<int>(nossos.size()) - 1; i >= 0; --i) arquivo.insert(depois, nossos[i]);
        const QString caminho = pasta.filePath(QStringLiteral("retorno.ret"));
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Cp1252::encode(arquivo.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")) + QStringLiteral("\r\n")));
        }

        RetornoBoletos ret(bancoRb(), 1);
        ret.ConfigurarConta(conta);
        try {
            ret.LerArquivo(caminho);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        if (!so.isEmpty())
            for (int i = 0; i < ret.Componente().ListadeBoletos().Count(); ++i) {
                const RIDOzTitulo& t = *ret.Componente().ListadeBoletos()[i];
                std::cerr << "título " << t.NossoNumero().toStdString() << " ocorrência " << t.OcorrenciaOriginal.Tipo << " pago "
                          << t.ValorPago.toString().toStdString() << " recebido " << t.ValorRecebido.toString().toStdString() << "\n";
            }
        const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(res.baixadas, 2) << linhasDoResultadoRb(res) << "remessa: " << nn.join(u',').toStdString();
        const auto receber = [&](int l) {
            return linhaRb(QStringLiteral("SELECT recebido, valor_recebido, tmp_juros, COALESCE(valor_tarifa_boleto, 0) FROM "
                                          "receber WHERE lancamento = :l"),
                           {{QStringLiteral(":l"), l}});
        };
        const QString pagoA = k.semTarifa ? QStringLiteral("S|103.50|3.50|0.00") : QStringLiteral("S|103.50|3.50|2.50");
        EXPECT_EQ(receber(a), pagoA);
        EXPECT_EQ(receber(b), k.semTarifa ? QStringLiteral("S|76.00|-4.00|0.00") : QStringLiteral("S|76.00|-4.00|1.90"));
        EXPECT_EQ(receber(c), "N|0|0|0");
        EXPECT_GE(res.desconhecidos, 1);
        bool listado = false;
        for (const auto& l : res.linhas)
            if (l.situacao == QString::fromUtf8("Nenhum boleto desta conta tem este título.") && l.valorRecebido == C("10.00"))
                listado = true;
        EXPECT_TRUE(listado) << linhasDoResultadoRb(res);
        EXPECT_TRUE(res.avisos.join(u'\n').contains(QStringLiteral("texto além da posição %1, linha ignorada").arg(largura)))
            << res.avisos.join(u'\n').toStdString();
        EXPECT_FALSE(res.Completo());
        EXPECT_FALSE(MensagemDoRetorno(res).startsWith(QString::fromUtf8("Contas á receber atualizadas com sucesso!")));

        // The same file again settles nothing.
        const ResultadoRetorno denovo = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(denovo.baixadas, 0);
        EXPECT_EQ(receber(a), pagoA);
    }
}

// Two live slips of one account carrying one number (a second carteira starts its own count from
// the account's first number; a counter started again when the account's digits were corrected):
// the bank's payment of one title settles the slip of the carteira it names, and when the carteira
// does not tell them apart, neither, listed for the clerk to settle by hand.
TEST(BoletosRetornoBancos, ANumberOnTwoSlipsSettlesTheSlipOfItsCarteiraOrNone)
{
    const CasoRb& k = casoRb("Itaú 400");
    struct Caso {
        const char* carteiraB;
        bool contadorDeNovo;  // the counter row gone between the two slips
        bool baixaA;
    };
    for (const Caso& caso : {Caso{"112", false, true}, Caso{"109", true, false}}) {
        SCOPED_TRACE(caso.carteiraB);
        QTemporaryDir pasta;
        novoCasoRb(k, pasta);
        const int conta = inserirContaRb(k.conta, 5000);
        const int a = receberRb("100.00"), b = receberRb("80.00");
        criarBoletosRb(conta, {a}, "109");
        if (caso.contadorDeNovo) sqlRb(QStringLiteral("DELETE FROM nosso_numero"));
        criarBoletosRb(conta, {b}, caso.carteiraB);
        const QString numeros = linhaRb(QStringLiteral("SELECT nosso_numero FROM receber WHERE lancamento IN (:a, :b) ORDER BY "
                                                       "lancamento"),
                                        {{QStringLiteral(":a"), a}, {QStringLiteral(":b"), b}});
        ASSERT_EQ(numeros, QStringLiteral("5001 5001"));
        const ResultadoRemessa rem = remessaRb();
        ASSERT_EQ(rem.arquivos.size(), 1u);
        const QStringList nn = numerosDaRemessaRb(k, linhasRb(rem.arquivos[0].remessa));
        ASSERT_EQ(nn.size(), 2);

        // The bank pays A's title: its number and its carteira.
        const QString caminho = retornoRb(k, pasta, nn[0], {C("100.00"), C("100.00"), C("0.00"), C("0.00"), C("0.00"), {}},
                                          [](QStringList& l) { porRb(l[0], 83, QStringLiteral("109")); });
        RetornoBoletos ret(bancoRb(), 1);
        ret.ConfigurarConta(conta);
        ret.LerArquivo(caminho);
        const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(recebidoRb(a), caso.baixaA ? QStringLiteral("S|100.00") : QStringLiteral("N|0")) << linhasDoResultadoRb(res);
        EXPECT_EQ(recebidoRb(b), QStringLiteral("N|0")) << linhasDoResultadoRb(res);
        EXPECT_EQ(res.baixadas, caso.baixaA ? 1 : 0);
        if (!caso.baixaA) {
            EXPECT_FALSE(res.Completo());
            EXPECT_TRUE(MensagemDoRetorno(res).contains(QString::fromUtf8("mais de um boleto desta conta")))
                << MensagemDoRetorno(res).toStdString();
        }
    }
}

// A slip for a list of three receivables, one of them received by hand since, paid whole at the
// bank: nothing of it is settled, the received one is listed as received and the two still open as
// open, left for the clerk, and the import never reads as a plain success.
TEST(BoletosRetornoBancos, AListSlipWithOneReceivableReceivedByHandListsTheOpenOnesAsOpen)
{
    const CasoRb& k = casoRb("Itaú 400");
    QTemporaryDir pasta;
    novoCasoRb(k, pasta);
    const int conta = inserirContaRb(k.conta, 5000);
    const int a = receberRb("10.00"), b = receberRb("20.00"), c = receberRb("30.00");
    PedidoCriacao p;
    for (const auto& x : Candidatos(bancoRb(), {QDate(2000, 1, 1), QDate(2100, 1, 1), 0, false, DatasCandidatos::Periodo, {}}))
        if (x.lancamento == a || x.lancamento == b || x.lancamento == c) p.lista.push_back(x);
    ASSERT_EQ(p.lista.size(), 3u);
    p.umBoleto = true;
    p.vencimento = QDate(2024, 5, 10);
    p.ajustes = PadroesDaEstacao(bancoRb(), 1);
    p.ajustes.codigoConta = conta;
    p.ajustes.carteira = QString::fromLatin1(k.carteira);
    p.estacao = 1;
    p.hoje = QDate(2024, 4, 30);
    CriarBoletos(bancoRb(), p);
    const ResultadoRemessa rem = remessaRb();
    ASSERT_EQ(rem.arquivos.size(), 1u);
    const QStringList nn = numerosDaRemessaRb(k, linhasRb(rem.arquivos[0].remessa));
    ASSERT_EQ(nn.size(), 1);
    sqlRb(QStringLiteral("UPDATE receber SET recebido = 'S', valor_recebido = 20.00, data_recebimento = '2024-05-02' WHERE "
                         "lancamento = :b"),
          {{QStringLiteral(":b"), b}});

    const QString caminho = retornoRb(k, pasta, nn[0], {C("60.00"), C("60.00"), C("0.00"), C("0.00"), C("0.00"), {}});
    RetornoBoletos ret(bancoRb(), 1);
    ret.ConfigurarConta(conta);
    ret.LerArquivo(caminho);
    const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
    EXPECT_EQ(res.baixadas, 0);
    EXPECT_EQ(recebidoRb(a), QStringLiteral("N|0"));
    EXPECT_EQ(recebidoRb(c), QStringLiteral("N|0"));
    std::map<QString, QString> situacoes;  // by instalment value
    for (const LinhaRetorno& l : res.linhas)
        if (l.nossoNumero.toLongLong() == nn[0].toLongLong()) situacoes[l.valor.toString(2)] = l.situacao;
    ASSERT_EQ(situacoes.size(), 3u) << linhasDoResultadoRb(res);
    EXPECT_EQ(situacoes["20.00"], QString::fromUtf8("Conta já recebida: não baixada."));
    for (const char* v : {"10.00", "30.00"}) {
        EXPECT_NE(situacoes[v], QString::fromUtf8("Conta já recebida: não baixada.")) << v;
        EXPECT_TRUE(situacoes[v].contains(QString::fromUtf8("baixe à mão"))) << situacoes[v].toStdString();
    }
    EXPECT_FALSE(res.Completo());
    EXPECT_TRUE(MensagemDoRetorno(res).contains(QString::fromUtf8("em aberto"))) << MensagemDoRetorno(res).toStdString();
}

// A slip of 100,00 sent to the bank, its receivable then received in part at the register (40,00),
// paid whole at the bank: settled, the rest stood received at 100,00 with the 40,00 paid twice
// booked as interest. It is left open and listed for the clerk, and the import does not read as a
// success. A part received before the slip was made (the slip made for the rest), or a receipt
// reversed since, settles as any other.
TEST(BoletosRetornoBancos, ASlipWhoseReceivableWasReceivedInPartAfterItsRemittanceIsListedNotSettled)
{
    const CasoRb& k = casoRb("Itaú 400");
    const struct {
        const char* nome;
        const char* dataParte;  // the register's receipt of 40,00 (the remittance goes on 2024-04-30 09:00)
        bool estornada;         // that receipt reversed since, the receivable back at 100,00
        const char* pago;
        const char* estado;
    } casos[] = {{"parte recebida depois da remessa", "2024-05-02", false, "100.00", "N|0"},
                 {"boleto feito para o resto", "2024-04-29", false, "60.00", "S|60.00"},
                 {"parte estornada", "2024-05-02", true, "100.00", "S|100.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        novoCasoRb(k, pasta);
        const int conta = inserirContaRb(k.conta, 5100);
        const int a = receberRb("100.00");
        // the receipt's lines as the register writes them, and the receivable left with the rest
        const auto receberParte = [&] {
            const int mov = valorRb(QStringLiteral("INSERT INTO caimov1 (data, hora, operacao, total, estornado) VALUES "
                                                   "(:d, '10:00', 'R', 40.00, :e) RETURNING lancamento"),
                                    {{QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(c.dataParte), Qt::ISODate)},
                                     {QStringLiteral(":e"), c.estornada ? QStringLiteral("S") : QStringLiteral("N")}})
                                .toInt();
            sqlRb(QStringLiteral("INSERT INTO caimov2 (lancamento, data, operacao, abc, valor, lanc_receber) VALUES (:m, :d, "
                                 "'R', '*', 40.00, :a)"),
                  {{QStringLiteral(":m"), mov},
                   {QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(c.dataParte), Qt::ISODate)},
                   {QStringLiteral(":a"), a}});
            if (!c.estornada)
                sqlRb(QStringLiteral("UPDATE receber SET valor = 60.00, tmp_valor = 60.00, tmp_valor2 = 60.00, valor_parc = "
                                     "40.00, valor_t_parc = 40.00, data_parc = :d WHERE lancamento = :a"),
                      {{QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(c.dataParte), Qt::ISODate)},
                       {QStringLiteral(":a"), a}});
        };
        const bool antes = QString::fromLatin1(c.dataParte) < QStringLiteral("2024-04-30");
        if (antes) receberParte();
        criarBoletosRb(conta, {a}, k.carteira);
        const ResultadoRemessa rem = remessaRb();
        ASSERT_EQ(rem.arquivos.size(), 1u);
        const QStringList nn = numerosDaRemessaRb(k, linhasRb(rem.arquivos[0].remessa));
        ASSERT_EQ(nn.size(), 1);
        if (!antes) receberParte();
        const Currency pago = C(c.pago);
        const QString caminho = retornoRb(k, pasta, nn[0], {pago, pago, C("0.00"), C("0.00"), C("0.00"), {}});
        RetornoBoletos ret(bancoRb(), 1);
        ret.ConfigurarConta(conta);
        ret.LerArquivo(caminho);
        const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(recebidoRb(a), QString::fromLatin1(c.estado));
        const bool listada = QString::fromLatin1(c.estado).startsWith(u'N');
        EXPECT_EQ(res.emParte, listada ? 1 : 0);
        QString situacao = QStringLiteral("(nenhuma linha)");
        for (const LinhaRetorno& l : res.linhas)
            if (l.nossoNumero.toLongLong() == nn[0].toLongLong()) situacao = l.situacao;
        if (!listada) {
            EXPECT_EQ(situacao, QString());
            continue;
        }
        EXPECT_EQ(situacao, QString::fromUtf8("Conta recebida em parte no caixa depois que o boleto foi enviado ao banco: não "
                                              "baixada; o banco recebeu o valor do boleto, confira e baixe à mão."));
        EXPECT_FALSE(res.Completo());
        const QString m = MensagemDoRetorno(res);
        EXPECT_TRUE(m.contains(QString::fromUtf8("1 título(s) pago(s) de boleto com conta recebida em parte no caixa")))
            << m.toStdString();
        EXPECT_FALSE(m.contains(QString::fromUtf8("já recebida(s)"))) << m.toStdString();
    }
}

// Two accounts of the shop at one bank, each with its own counter (so the same numbers): a return
// whose reader checks only the holder's CNPJ, loaded under the other account, is refused naming the
// account the file's header states; loaded under its own account it settles that account's slip.
TEST(BoletosRetornoBancos, AReturnOfAnotherAccountOfTheShopIsRefusedNamingIt)
{
    const CasoRb& k = casoRb("Bradesco 240");
    QTemporaryDir pasta;
    novoCasoRb(k, pasta);
    ContaRb outra = k.conta;
    outra.conta = "54321";
    const int contaA = inserirContaRb(k.conta, 5000), contaB = inserirContaRb(outra, 5000);
    const int a = receberRb("100.00"), b = receberRb("80.00");
    criarBoletosRb(contaA, {a}, k.carteira);
    criarBoletosRb(contaB, {b}, k.carteira);
    const ResultadoRemessa rem = remessaRb();
    ASSERT_EQ(rem.arquivos.size(), 2u);
    const ArquivoRemessa& daA = rem.arquivos[0].conta == contaA ? rem.arquivos[0] : rem.arquivos[1];
    const QStringList nn = numerosDaRemessaRb(k, linhasRb(daA.remessa));
    ASSERT_EQ(nn.size(), 1);
    EXPECT_EQ(nn, numerosDaRemessaRb(k, linhasRb((&daA == &rem.arquivos[0] ? rem.arquivos[1] : rem.arquivos[0]).remessa)));

    // The bank's return of account A (its header states A's agency and account) paying A's title.
    const QString caminho = retornoRb(k, pasta, nn[0], {C("100.00"), C("100.00"), C("0.00"), C("0.00"), C("0.00"), {}});
    {
        RetornoBoletos ret(bancoRb(), 1);
        ret.ConfigurarConta(contaB);
        try {
            ret.LerArquivo(caminho);
            ret.Confirmar(QDate(2024, 5, 20));
            ADD_FAILURE() << "o retorno da conta " << contaA << " foi aceito na conta " << contaB;
        } catch (const ERetornoBoleto& e) {
            // (the accounts of the earlier cases with these numbers are A's as well)
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8("(agência 01234, conta 12345), não da conta escolhida (%1)")
                                                 .arg(contaB)))
                << e.Message().toStdString();
            EXPECT_EQ(ret.Titulos(), 0);
        }
        EXPECT_EQ(recebidoRb(b), QStringLiteral("N|0"));
    }
    // A's account registered again with its digit typed into the number too is A: the file is read.
    ContaRb comDigito = k.conta;
    comDigito.conta = "123456";
    {
        RetornoBoletos ret(bancoRb(), 1);
        ret.ConfigurarConta(inserirContaRb(comDigito, 5000));
        EXPECT_NO_THROW(ret.LerArquivo(caminho));
    }
    RetornoBoletos ret(bancoRb(), 1);
    ret.ConfigurarConta(contaA);
    ret.LerArquivo(caminho);
    const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
    EXPECT_EQ(res.baixadas, 1) << linhasDoResultadoRb(res);
    EXPECT_EQ(recebidoRb(a), QStringLiteral("S|100.00"));
    EXPECT_EQ(recebidoRb(b), QStringLiteral("N|0"));
}

// Every bank built and every layout it writes has its case in the round-trip table above: a bank
// added later, or a layout it starts writing, fails here until its case is there.
TEST(BoletosRetornoBancos, EveryBuiltBankAndLayoutHasItsCase)
{
    // A member that is another's declaration under a second name (Banco do Brasil's API and web
    // service members) is covered by that one's case.
    RIDOzBoleto b;
    std::set<std::pair<const DeclaracaoBanco*, int>> casos;
    for (const CasoRb& k : casosRb()) {
        b.Banco().setTipoCobranca(TipoCobrancaDoBanco(QString::fromLatin1(k.conta.banco)));
        casos.insert({&b.Banco().BancoClass()->Declaracao(), k.cnab});
    }
    QStringList faltam;
    for (const LinhaRegistroBanco& l : RegistroBancos()) {
        if (l.membro == cobNenhum) continue;
        b.Banco().setTipoCobranca(l.membro);
        const RIDOzBancoClass& banco = *b.Banco().BancoClass();
        if (!banco.Declaracao().disponivel) continue;
        for (const auto& [layout, cnab] : {std::pair{c400, 400}, std::pair{c240, 240}})
            if (banco.EscreveDetalhes(layout) && banco.RecusaLayoutRemessa(layout).isEmpty() &&
                !casos.count({&banco.Declaracao(), cnab}))
                faltam << QStringLiteral("%1 (%2) %3").arg(QLatin1String(l.classe)).arg(l.membro).arg(cnab);
    }
    EXPECT_TRUE(faltam.isEmpty()) << faltam.size() << ": " << faltam.join(QStringLiteral(", ")).toStdString();
}

namespace {

// A window's picture into QVR_CAPTURAS, when set.
void capturarRb(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QCoreApplication::processEvents();
    w.grab().save(QDir(pasta).filePath(nome));
}

PedidoRemessa pedidoRb(const QString& padrao = {})
{
    PedidoRemessa p;
    p.estacao = 1;
    p.agora = TDateTime::encodeDateTime(2024, 4, 30, 9, 0);
    p.pastaPadrao = padrao;
    p.pdf = false;
    return p;
}

int ultimaRemessaRb() { return valorRb(QStringLiteral("SELECT COALESCE(max(lancamento), 0) FROM remessas")).toInt(); }

}  // namespace

// Each account's remittance is its own unit: the bank's refusal of one (Santander without its
// transmission code) names bank, account and title and leaves that account's slips for the next run,
// while the others are written; a run whose every account is refused uses no remittance number.
// The write-off code typed in the settings ("2") reaches Banrisul's and Santander's CNAB 240 as it
// is, where each layout takes one character.
TEST(BoletosRemessaContas, EachAccountItsOwnFileARefusalNamedAndNoNumberUsed)
{
    QTemporaryDir pasta;
    estacaoRb(240, pasta.path());
    sqlRb(QStringLiteral("UPDATE parametros_boleto SET instrucao2 = '2' WHERE estacao = 1"));
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    sqlRb(QStringLiteral("DELETE FROM nosso_numero"));
    const ContaRb santander{"SANTANDER", "3163", "8", "13002862", "5", "", "7401949", "15.680.668/0001-02", ""};
    const int sa = inserirContaRb(santander, 100);
    const int br = inserirContaRb({"BRADESCO", "1467", "0", "19669", "P", "", "4540691", "12.095.870/0001-70"}, 200);
    const int bs = inserirContaRb({"BANRISUL", "0100", "", "1234567", "8", "", "123456789", "11.222.333/0001-81"}, 300);
    const int rs = receberRb("10.00"), rb = receberRb("20.00"), rr = receberRb("30.00");
    criarBoletosRb(sa, {rs}, "101");
    criarBoletosRb(br, {rb}, "09");
    criarBoletosRb(bs, {rr}, "1");

    const ResultadoRemessa r = GerarRemessa(bancoRb(), pedidoRb());
    ASSERT_EQ(r.arquivos.size(), 2u);
    EXPECT_EQ(r.arquivos[0].conta, br);
    EXPECT_EQ(r.arquivos[1].conta, bs);
    ASSERT_EQ(r.recusas.size(), 1);
    EXPECT_TRUE(r.recusas[0].startsWith(QStringLiteral("Remessa do banco SANTANDER, conta 13002862 (código %1), título ").arg(sa)))
        << r.recusas[0].toStdString();
    EXPECT_TRUE(r.recusas[0].contains(QString::fromUtf8("informe o código de transmissão da conta"))) << r.recusas[0].toStdString();
    const auto remetido = [](int receber) {
        return linhaRb(QStringLiteral("SELECT b.remessa_gerada FROM boletos b JOIN receber r ON r.boleto_referencia = "
                                      "b.lancamento WHERE r.lancamento = :l"),
                       {{QStringLiteral(":l"), receber}});
    };
    EXPECT_EQ(remetido(rs), "N");
    EXPECT_EQ(remetido(rb), "S");
    EXPECT_EQ(remetido(rr), "S");
    const auto segmentoP = [](const QString& arquivo) {
        for (const QString& l : linhasRb(arquivo))
            if (l.size() == 240 && l.at(7) == u'3' && l.at(13) == u'P') return l;
        return QString();
    };
    EXPECT_EQ(segmentoP(r.arquivos[1].remessa).mid(223, 1), "2") << "Banrisul's write-off code";
    const int numero = r.numero;
    EXPECT_EQ(ultimaRemessaRb(), numero);

    // Only Santander left and still without its code: refused whole, no number taken.
    try {
        GerarRemessa(bancoRb(), pedidoRb());
        ADD_FAILURE() << "aceito";
    } catch (const ERemessaBoleto& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("código de transmissão"))) << e.what();
    }
    EXPECT_EQ(ultimaRemessaRb(), numero);

    // The code typed in the account: written into the file's header, the next number taken.
    sqlRb(QStringLiteral("UPDATE contas SET codigo_transmissao = '316380130028625' WHERE codigo = :c"),
          {{QStringLiteral(":c"), sa}});
    const ResultadoRemessa r2 = GerarRemessa(bancoRb(), pedidoRb());
    EXPECT_EQ(r2.numero, numero + 1);
    ASSERT_EQ(r2.arquivos.size(), 1u);
    EXPECT_TRUE(r2.recusas.isEmpty());
    const QStringList l = linhasRb(r2.arquivos[0].remessa);
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l[0].mid(32, 15), "316380130028625");
    EXPECT_EQ(segmentoP(r2.arquivos[0].remessa).mid(220, 4), "0002") << "Santander's protest and write-off codes";
    EXPECT_EQ(remetido(rs), "S");
}

// Bic's files carry the account's transmission code (header 27-36, detail 19-28): without it the
// account's remittance is refused naming the field and no number is taken; typed in the account, it
// is written.
TEST(BoletosRemessaContas, BicWithoutItsTransmissionCodeRefusedThenWritten)
{
    QTemporaryDir pasta;
    estacaoRb(400, pasta.path());
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int bic = inserirContaRb({"BIC BANCO", "1234", "5", "12345", "6", "", "987654", "11.222.333/0001-81", "", "012"}, 900);
    criarBoletosRb(bic, {receberRb("40.00")}, "09", "012");
    const int antes = ultimaRemessaRb();
    try {
        GerarRemessa(bancoRb(), pedidoRb());
        ADD_FAILURE() << "aceito";
    } catch (const ERemessaBoleto& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("Bic: informe o código de transmissão da conta"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("conta 12345 (código %1)").arg(bic))) << e.what();
    }
    EXPECT_EQ(ultimaRemessaRb(), antes);
    sqlRb(QStringLiteral("UPDATE contas SET codigo_transmissao = '1234567890' WHERE codigo = :c"), {{QStringLiteral(":c"), bic}});
    const ResultadoRemessa r = GerarRemessa(bancoRb(), pedidoRb());
    ASSERT_EQ(r.arquivos.size(), 1u);
    EXPECT_EQ(r.numero, antes + 1);
    const QStringList l = linhasRb(r.arquivos[0].remessa);
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[0].mid(26, 10), "1234567890");
    EXPECT_EQ(l[1].mid(18, 10), "1234567890");
}

// A run that prints the slips checks each account's slips with its file: a slip its bank cannot
// number (Banestes's key holds one character of the modality; the settings offer "01") refuses that
// account alone, named, its slip left for the next run, while the other account's file and PDF are
// written.
TEST(BoletosRemessaContas, ASlipItsBankCannotNumberRefusesItsAccountAlone)
{
    QTemporaryDir pasta;
    estacaoRb(240, pasta.path());
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    sqlRb(QStringLiteral("DELETE FROM nosso_numero"));
    const int br = inserirContaRb({"BRADESCO", "1467", "0", "19669", "P", "", "4540691", "12.095.870/0001-70"}, 200);
    const int be = inserirContaRb({"BANESTES", "12", "5", "12345", "6", "4455667", "4455667", "11.222.333/0001-81"}, 1);
    const int rb = receberRb("20.00"), re = receberRb("30.00");
    criarBoletosRb(br, {rb}, "09");
    criarBoletosRb(be, {re}, "11", "01");
    PedidoRemessa p = pedidoRb();
    p.pdf = true;
    const ResultadoRemessa r = GerarRemessa(bancoRb(), p);
    ASSERT_EQ(r.arquivos.size(), 1u);
    EXPECT_EQ(r.arquivos[0].conta, br);
    EXPECT_TRUE(QFileInfo(r.arquivos[0].pdf).size() > 1000) << "the written account's PDF";
    ASSERT_EQ(r.recusas.size(), 1);
    EXPECT_TRUE(r.recusas[0].startsWith(QStringLiteral("Remessa do banco BANESTES, conta 12345 (código %1), título ").arg(be)))
        << r.recusas[0].toStdString();
    EXPECT_TRUE(r.recusas[0].contains(QString::fromUtf8("a modalidade \"01\" do boleto não cabe na chave ASBACE")))
        << r.recusas[0].toStdString();
    const auto remetido = [](int receber) {
        return linhaRb(QStringLiteral("SELECT b.remessa_gerada FROM boletos b JOIN receber r ON r.boleto_referencia = "
                                      "b.lancamento WHERE r.lancamento = :l"),
                       {{QStringLiteral(":l"), receber}});
    };
    EXPECT_EQ(remetido(rb), "S");
    EXPECT_EQ(remetido(re), "N");
}

// A run that fails after taking its number (its folder cannot be made: a file stands where the
// remittance folder goes) leaves no gap: the next run that writes takes the number after the last
// file written.
TEST(BoletosRemessaContas, ARunFailingAfterItsNumberLeavesNoGap)
{
    QTemporaryDir pasta;
    estacaoRb(240, pasta.path());
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int br = inserirContaRb({"BRADESCO", "1467", "0", "19669", "P", "", "4540691", "12.095.870/0001-70"}, 500);
    criarBoletosRb(br, {receberRb("20.00")}, "09");
    const int antes = ultimaRemessaRb();
    {
        QFile estorvo(pasta.filePath(QStringLiteral("Remessa")));
        ASSERT_TRUE(estorvo.open(QIODevice::WriteOnly));
    }
    EXPECT_THROW(GerarRemessa(bancoRb(), pedidoRb()), ERemessaBoleto);
    EXPECT_EQ(ultimaRemessaRb(), antes);
    ASSERT_TRUE(QFile::remove(pasta.filePath(QStringLiteral("Remessa"))));
    EXPECT_EQ(GerarRemessa(bancoRb(), pedidoRb()).numero, antes + 1);
}

// The station's slip folder set but missing (an unmounted share) is an error naming it; nothing is
// written elsewhere and the setting is left as it was.
TEST(BoletosRemessaContas, AMissingSlipFolderIsAnErrorAndTheSettingStays)
{
    QTemporaryDir pasta;
    const QString sumida = pasta.filePath(QStringLiteral("compartilhamento/bancos"));
    estacaoRb(400, sumida);
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int conta = inserirContaRb({"BRADESCO", "1467", "0", "29669", "P", "", "4540691", "12.095.870/0001-70"}, 0);
    criarBoletosRb(conta, {receberRb("15.00")}, "09");
    const int antes = ultimaRemessaRb();
    try {
        GerarRemessa(bancoRb(), pedidoRb(pasta.filePath(QStringLiteral("padrao"))));
        ADD_FAILURE() << "aceito";
    } catch (const ERemessaBoleto& e) {
        EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(sumida))) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("não existe ou não está acessível"))) << e.what();
    }
    EXPECT_EQ(valorRb(QStringLiteral("SELECT path_bancos FROM parametros_boleto WHERE estacao = 1")).toString(), sumida);
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("padrao"))));
    EXPECT_EQ(ultimaRemessaRb(), antes);
}

// An empty file and a file of header and trailer only are refused naming the file; a file the
// reader skipped lines of never reads as a plain success.
// The return window kept open lists an account made meanwhile once its list is opened or the window
// is shown or activated again; the chosen account stays chosen, and one removed meanwhile is let go.
TEST(BoletosRetornoJanela, AccountsMadeMeanwhileListed)
{
    QTemporaryDir pasta;
    estacaoRb(400, pasta.path());
    const int primeira = inserirContaRb({"BANRISUL", "0000", "", "0", "", "", "000000000", "11.222.333/0001-81"}, 0);
    TFrmLerArquivoRetornoBoletos ret(bancoRb(), 1);
    ret.show();
    ret.banco->setCurrentIndex(ret.banco->findData(primeira));
    ASSERT_EQ(ret.banco->currentData().toInt(), primeira);
    const int segunda = inserirContaRb({"DAYCOVAL", "0001", "5", "1234567", "8", "", "12345", "11.222.333/0001-81"}, 0);
    EXPECT_EQ(ret.banco->findData(segunda), -1);
    ret.banco->showPopup();
    EXPECT_GE(ret.banco->findData(segunda), 0);
    ret.banco->hidePopup();
    EXPECT_EQ(ret.banco->currentData().toInt(), primeira);
    const int terceira = inserirContaRb({"BANESTES", "0012", "5", "12345", "6", "", "4455667", "11.222.333/0001-81"}, 0);
    ret.hide();
    ret.show();
    EXPECT_GE(ret.banco->findData(terceira), 0);
    EXPECT_EQ(ret.banco->currentData().toInt(), primeira);
    const int quarta = inserirContaRb({"BANRISUL", "0000", "", "1", "", "", "000000001", "11.222.333/0001-81"}, 0);
    QEvent ativa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&ret, &ativa);
    EXPECT_GE(ret.banco->findData(quarta), 0);
    EXPECT_EQ(ret.banco->currentData().toInt(), primeira);
    sqlRb(QStringLiteral("DELETE FROM contas WHERE codigo = %1").arg(primeira));
    ret.RecarregarContas();
    EXPECT_EQ(ret.banco->findData(primeira), -1);
    EXPECT_EQ(ret.banco->currentData().toInt(), 0);
}

TEST(BoletosRetornoMensagens, EmptyAndTitlelessFilesNamedAndNoPlainSuccessWithSkippedLines)
{
    QTemporaryDir pasta;
    estacaoRb(400, pasta.path());
    const int conta = inserirContaRb({"BANRISUL", "0000", "", "0", "", "", "000000000", "11.222.333/0001-81"}, 0);
    RetornoBoletos ret(bancoRb(), 1);
    ret.ConfigurarConta(conta);
    const QString vazio = pasta.filePath(QStringLiteral("vazio.ret"));
    QFile(vazio).open(QIODevice::WriteOnly);
    const QStringList banrisul = linhasRb(fixtureRb("CNAB400BANRISUL.RET"));
    const QString so = pasta.filePath(QStringLiteral("so-cabecalho.ret"));
    {
        QFile f(so);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::encode(banrisul.first() + QStringLiteral("\r\n") + banrisul.last() + QStringLiteral("\r\n")));
    }
    struct Caso {
        const char* nome;
        QString caminho;
        const char* motivo;
    } casos[] = {{"0 bytes", vazio, "está vazio (0 bytes)"},
                 {"só cabeçalho", so, "não tem nenhum título (só cabeçalho e trailer)"},
                 {"inexistente", pasta.filePath(QStringLiteral("nada.ret")), "não foi encontrado"}};
    for (const Caso& c : casos) {
        try {
            ret.LerArquivo(c.caminho);
            ADD_FAILURE() << c.nome << ": aceito";
        } catch (const ERetornoBoleto& e) {
            EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(c.caminho))) << c.nome << ": " << e.what();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.motivo))) << c.nome << ": " << e.what();
        }
        EXPECT_EQ(ret.Titulos(), 0) << c.nome;
    }

    ResultadoRetorno r;
    r.baixadas = 2;
    EXPECT_EQ(MensagemDoRetorno(r), QString::fromUtf8("Contas á receber atualizadas com sucesso!"));
    r.avisos << QString::fromUtf8("Linha 4: texto além da posição 400, linha ignorada");
    const QString m = MensagemDoRetorno(r);
    EXPECT_TRUE(m.startsWith(QString::fromUtf8("2 conta(s) á receber baixada(s); confira o que o arquivo não baixou:")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(r.avisos[0]));
    r.avisos.clear();
    r.desconhecidos = 1;
    EXPECT_TRUE(MensagemDoRetorno(r).contains(QString::fromUtf8("1 título(s) pago(s) que nenhum boleto desta conta tem")));
    r.baixadas = 0;
    EXPECT_TRUE(MensagemDoRetorno(r).startsWith(QString::fromUtf8("Nenhuma conta á receber foi baixada por este arquivo.")));
}

// An account of twelve digits (Citibank's), a two-digit agency digit (a Sicredi post) and a payer's
// e-mail as long as the customer register takes go onto the slip and the title-number counter as
// they are.
TEST(BoletosLarguras, TwelveDigitAccountAndTwoDigitAgencyDigitStored)
{
    QTemporaryDir pasta;
    estacaoRb(400, pasta.path());
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    const int citi = inserirContaRb({"CITIBANK", "0001", "1", "123456789012", "3", "", "1234567", "11.222.333/0001-81"}, 0);
    const int sicredi = inserirContaRb({"SICRED", "0390", "12", "41468", "8", "", "04346", "11.222.333/0001-81"}, 0);
    const int a = receberRb("10.00"), b = receberRb("11.00");
    criarBoletosRb(citi, {a}, "100");
    criarBoletosRb(sicredi, {b}, "1");
    EXPECT_EQ(linhaRb(QStringLiteral("SELECT numero_conta, digito_agencia FROM nosso_numero WHERE numero_conta IN "
                                     "('123456789012', '41468') ORDER BY numero_conta")),
              "123456789012|1 41468|12");
    EXPECT_EQ(linhaRb(QStringLiteral("SELECT b.cedente_digito_agencia FROM boletos b JOIN receber r ON r.boleto_referencia = "
                                     "b.lancamento WHERE r.lancamento = :l"),
                      {{QStringLiteral(":l"), b}}),
              "12");
    const QString email = QString(48, u'a') + QStringLiteral("@exemplo.com");  // 60 characters
    sqlRb(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, email) VALUES (701, 'ANA', 'F', '123.456.789-09', :e) "
                         "ON CONFLICT (codigo) DO UPDATE SET email = EXCLUDED.email"),
          {{QStringLiteral(":e"), email}});
    const int e = valorRb(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, abc, valor, "
                                         "recebido, gerar_boleto) VALUES (701, 'ANA', '2024-04-10', '2024-05-10', '1/1', "
                                         "12.00, 'N', 'N') RETURNING lancamento"))
                      .toInt();
    criarBoletosRb(citi, {e}, "100");
    EXPECT_EQ(linhaRb(QStringLiteral("SELECT b.sacado_email FROM boletos b JOIN receber r ON r.boleto_referencia = b.lancamento "
                                     "WHERE r.lancamento = :l"),
                      {{QStringLiteral(":l"), e}}),
              email);
}

// A setting typed longer than the slip keeps is refused naming the field, before a title number is
// taken or a row written.
TEST(BoletosLarguras, ASettingLongerThanItsColumnIsNamedAndNothingWritten)
{
    QTemporaryDir pasta;
    estacaoRb(400, pasta.path());
    const int conta = inserirContaRb({"BRADESCO", "1467", "0", "29669", "P", "", "4540691", "12.095.870/0001-70"}, 0);
    const int a = receberRb("10.00");
    const QString antes = linhaRb(QStringLiteral("SELECT count(*) FROM boletos")) + u' ' +
                          linhaRb(QStringLiteral("SELECT count(*) FROM nosso_numero"));
    PedidoCriacao p;
    for (const auto& c : Candidatos(bancoRb(), {QDate(2000, 1, 1), QDate(2100, 1, 1), 0, false, DatasCandidatos::Periodo, {}}))
        if (c.lancamento == a) p.lista.push_back(c);
    ASSERT_EQ(p.lista.size(), 1u);
    p.umBoleto = false;
    p.ajustes = PadroesDaEstacao(bancoRb(), 1);
    p.ajustes.codigoConta = conta;
    p.ajustes.carteira = QStringLiteral("0909");
    p.estacao = 1;
    p.hoje = QDate(2024, 4, 30);
    try {
        CriarBoletos(bancoRb(), p);
        ADD_FAILURE() << "criou";
    } catch (const ECriacaoBoleto& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O campo \"Carteira\" tem 4 caracteres; o boleto guarda até 3. Corrija e gere novamente."));
    }
    EXPECT_EQ(linhaRb(QStringLiteral("SELECT count(*) FROM boletos")) + u' ' +
                  linhaRb(QStringLiteral("SELECT count(*) FROM nosso_numero")),
              antes);
    EXPECT_EQ(linhaRb(QStringLiteral("SELECT gerar_boleto FROM receber WHERE lancamento = :l"), {{QStringLiteral(":l"), a}}), "N");
}

// As a new user meets it, through the windows: a Santander account sending CNAB 240 and a Bradesco
// account on the station's CNAB 400, one remittance run writing both files; then Santander's return
// file read in the return window, its titles settled and the line it could not read listed.
TEST(BoletosJanelas, TwoAccountsTwoLayoutsOneRunThenTheReturnWindowListsASkippedLine)
{
    QTemporaryDir pasta;
    estacaoRb(400, pasta.path());
    sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
    sqlRb(QStringLiteral("DELETE FROM nosso_numero"));
    const CasoRb* santander = nullptr;
    for (const CasoRb& k : casosRb())
        if (QLatin1String(k.nome) == QLatin1String("Santander 240")) santander = &k;
    ASSERT_NE(santander, nullptr);
    const int sa = inserirContaRb(santander->conta, 7000);
    sqlRb(QStringLiteral("UPDATE contas SET cnab_remessa = 240 WHERE codigo = :c"), {{QStringLiteral(":c"), sa}});
    const int br = inserirContaRb({"BRADESCO", "1467", "0", "39669", "P", "", "4540691", "12.095.870/0001-70"}, 7100);
    const int a = receberRb("100.00"), b = receberRb("80.00"), c = receberRb("25.00");
    criarBoletosRb(sa, {a, b}, santander->carteira);
    criarBoletosRb(br, {c}, "09");

    platform::ScriptedMessageBox caixas;
    {
        TFrmGerarBoletos desk(bancoRb(), 1);
        desk.resize(1000, 600);
        desk.show();
        caixas.answer(true);  // "Deseja gerar a remessa ?"
        desk.ConfirmarClick();
        capturarRb(desk, QStringLiteral("remessa.png"));
    }
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Remessa gerada com sucesso !"))) << caixas.last().text.toStdString();
    QStringList arquivos;
    for (QDirIterator it(pasta.path() + QStringLiteral("/Remessa"), {QStringLiteral("*.rem")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        arquivos << it.next();
    arquivos.sort();
    ASSERT_EQ(arquivos.size(), 2) << arquivos.join(u' ').toStdString();
    const QString remSantander = arquivos.filter(QStringLiteral("/SANTANDER/")).value(0);
    const QString remBradesco = arquivos.filter(QStringLiteral("/BRADESCO/")).value(0);
    EXPECT_EQ(linhasRb(remSantander).value(0).size(), 240);
    EXPECT_EQ(linhasRb(remBradesco).value(0).size(), 400);

    // The bank answers: both Santander titles paid, and a line it wrote past the width.
    const QStringList nn = numerosDaRemessaRb(*santander, linhasRb(remSantander));
    ASSERT_EQ(nn.size(), 2);
    bool crlf = true;
    QStringList arquivo = linhasRb(fixtureRb(santander->fixture), &crlf);
    const QStringList nossos = tituloRb(*santander, arquivo, nn[0], {C("100.00"), C("100.00"), {}, {}, C("2.00"), {}}) +
                               tituloRb(*santander, arquivo, nn[1], {C("80.00"), C("81.20"), C("1.20"), {}, C("2.00"), {}}) +
                               QStringList{QString(240, u'0') + QStringLiteral("X")};
    for (int i = static_cast<int>(nossos.size()) - 1; i >= 0; --i) arquivo.insert(santander->modelo + 2, nossos[i]);
    const QString caminho = pasta.filePath(QStringLiteral("RETORNO-SANTANDER.RET"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::encode(arquivo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    TFrmLerArquivoRetornoBoletos ret(bancoRb(), 1);
    ret.resize(1200, 600);
    ret.show();
    ret.banco->setCurrentIndex(ret.banco->findData(sa));
    ret.LerArquivo(caminho);
    EXPECT_FALSE(ret.caminho->text().isEmpty()) << caixas.last().text.toStdString();
    ret.ConfirmarClick();
    capturarRb(ret, QStringLiteral("retorno.png"));
    const auto receber = [&](int l) {
        return linhaRb(QStringLiteral("SELECT recebido, valor_recebido, tmp_juros, valor_tarifa_boleto FROM receber WHERE "
                                      "lancamento = :l"),
                       {{QStringLiteral(":l"), l}});
    };
    EXPECT_EQ(receber(a), "S|100.00|0.00|2.00");
    EXPECT_EQ(receber(b), "S|81.20|1.20|2.00");
    EXPECT_EQ(receber(c), "N|0|0|0");
    QStringList situacoes;
    for (int i = 0; i < ret.baixas->rowCount(); ++i)
        if (auto* it = ret.baixas->item(i, ret.baixas->columnCount() - 1)) situacoes << it->text();
    EXPECT_TRUE(situacoes.filter(QString::fromUtf8("Aviso do arquivo: Linha")).join(u' ').contains(
        QString::fromUtf8("texto além da posição 240, linha ignorada")))
        << situacoes.join(u'|').toStdString();
    EXPECT_EQ(situacoes.count(QStringLiteral("Baixada")), 2);
    EXPECT_FALSE(caixas.last().text.startsWith(QString::fromUtf8("Contas á receber atualizadas com sucesso!")))
        << caixas.last().text.toStdString();
    EXPECT_TRUE(caixas.last().text.contains(QString::fromUtf8("texto além da posição 240"))) << caixas.last().text.toStdString();
}

// Two real CNAB 240 returns whose headers came cut short (the beneficiary's name not padded to its
// thirty positions): the file is refused naming the header line and the position that is not the
// return code; with the header at its positions the segments read as the banks wrote them, three
// titles liquidated at 2,00 each, and the one the shop has a slip for is settled once.
TEST(BoletosAmostras, CnabHeadersCutShortNamedThenTheSegmentsSettle)
{
    struct Caso {
        const char *fixture, *banco, *carteira;
        int fimDoNome;  // where the name ends in the header (0-based), the blanks it lacks after it
        int faltam;
        int numero;  // the first title's number: Ailos's 83 in 38-57, Sicoob's 8 before its digit 3
    } casos[] = {{"CNAB240AILOS.RET", "BANCO CECRED", "01", 90, 18, 83}, {"CNAB240SICOOB.RET", "BANCOOB", "1", 91, 17, 8}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.fixture);
        QTemporaryDir pasta;
        estacaoRb(240, pasta.path());
        sqlRb(QStringLiteral("UPDATE boletos SET excluido = true"));
        sqlRb(QStringLiteral("DELETE FROM nosso_numero"));
        // The beneficiary of the files' header: agency 03039-0, account 48981-6; the slip numbered as
        // the file's first title.
        const int conta = inserirContaRb({k.banco, "03039", "0", "48981", "6", "", "", "82.991.308/0001-00"}, k.numero - 1);
        const int a = receberRb("2.00");
        criarBoletosRb(conta, {a}, k.carteira);

        RetornoBoletos ret(bancoRb(), 1);
        ret.ConfigurarConta(conta);
        try {
            ret.LerArquivo(fixtureRb(k.fixture));
            ADD_FAILURE() << "lido";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8("a linha 1 (cabeçalho do arquivo) traz \"0\" na posição 143")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(fixtureRb(k.fixture)))) << e.Message().toStdString();
        }
        EXPECT_EQ(ret.Titulos(), 0);

        bool crlf = false;
        QStringList linhas = linhasRb(fixtureRb(k.fixture), &crlf);
        linhas[0].insert(k.fimDoNome, QString(k.faltam, u' '));
        ASSERT_EQ(linhas[0].mid(142, 1), "2");
        const QString caminho = pasta.filePath(QStringLiteral("retorno.ret"));
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Cp1252::encode(linhas.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")) + QStringLiteral("\n")));
        }
        try {
            ret.LerArquivo(caminho);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        ASSERT_EQ(ret.Titulos(), 3);
        for (int i = 0; i < 3; ++i) {
            const RIDOzTitulo& t = *ret.Componente().ListadeBoletos()[i];
            EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado) << i;
            EXPECT_EQ(t.ValorPago, C("2.00")) << i;
            EXPECT_EQ(t.ValorDespesaCobranca, C("1.70")) << i;
        }
        const ResultadoRetorno res = ret.Confirmar(QDate(2024, 5, 20));
        EXPECT_EQ(res.baixadas, 1) << linhasDoResultadoRb(res);
        EXPECT_EQ(res.desconhecidos, 2) << linhasDoResultadoRb(res);
        EXPECT_EQ(linhaRb(QStringLiteral("SELECT recebido, valor_recebido, COALESCE(valor_tarifa_boleto, 0) FROM receber WHERE "
                                         "lancamento = :l"),
                          {{QStringLiteral(":l"), a}}),
                  "S|2.00|1.70");
        EXPECT_EQ(ret.Confirmar(QDate(2024, 5, 20)).baixadas, 0) << "settled once";
    }
}

// A Unicred central's CNAB 400 file is Banco do Brasil's (001 at 77-79): a Unicred account refuses
// it naming the bank the header names, before any title; its title line names the title by the seu
// número alone.
TEST(BoletosAmostras, UnicredCentralsFileIsBancoDoBrasils)
{
    QTemporaryDir pasta;
    estacaoRb(400, pasta.path());
    const int unicred = inserirContaRb({"UNICRED RS", "0101", "5", "1234567", "8", "", "987654", "11.222.333/0001-81"}, 0);
    RetornoBoletos ret(bancoRb(), 1);
    ret.ConfigurarConta(unicred);
    try {
        ret.LerArquivo(fixtureRb("CNAB400UNICRED.RET"));
        ADD_FAILURE() << "lido";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("o cabeçalho é do banco 001"))) << e.Message().toStdString();
    }
    EXPECT_EQ(ret.Titulos(), 0);

    const QStringList l = linhasRb(fixtureRb("CNAB400UNICRED.RET"));
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[0].mid(76, 18), "001BANCO DO BRASIL");
    // Its title line carries no nosso número where either of Banco do Brasil's forms has it (63-73,
    // 71-80): only the seu número (38-62) names the title.
    EXPECT_EQ(l[1].left(1), "1");
    EXPECT_TRUE(l[1].mid(62, 11).trimmed().isEmpty()) << l[1].toStdString();
    EXPECT_EQ(l[1].mid(37, 25).toLongLong(), 116);
}
