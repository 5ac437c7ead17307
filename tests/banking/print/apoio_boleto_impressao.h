/*
 * Builds a printable slip from a row of account data and reads the result back with outside
 * programs. A test makes a CenarioImpressao from a ContaBanco, adds titles with titulo(), chooses
 * a layout on the engine, and then inspects the report model or calls pdf() and hands the file to
 * the readers. The PDF lies in a temporary directory that goes away with the scenario, so it must
 * be read while the scenario is alive.
 */
#pragma once
// What the slip-print tests share: a component of a real bank with its beneficiary and titles, the
// engine linked to it, and the outside checkers (pdftotext, pdfinfo, pdftoppm + the barcode reader).

#include "banking/core/boleto.h"
#include "banking/print/boletofcfortes.h"
#include "banking/print/conteudo.h"
#include "platform/report/modelo.h"
#include "platform/virautil.h"

#include <gtest/gtest.h>
#include "support/imprime_qstring.h"
#include "support/leitura_pdf.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace impressaoboleto {

inline TDateTime Dia(int a, int m, int d) { return TDateTime::encodeDate(a, m, d); }

struct ContaBanco {
    RIDOzTipoCobranca tipo;
    // Kept as text so that leading zeros, as in 0710, survive; an empty string marks a value the
    // row does not give. The rows below fill these by position, so a field inserted in the middle
    // would shift their values without a compile error.
    const char *agencia, *agenciaDigito, *conta, *contaDigito, *codigoCedente, *convenio, *modalidade, *carteira;
};

// Accounts of the banks' own fixtures (tests/banking/<banco>/boletos.tsv).
inline const ContaBanco kBradesco{cobBradesco, "1234", "5", "12345", "6", "", "", "", "09"};
inline const ContaBanco kBancoBrasil{cobBancoDoBrasil, "3333", "4", "5555", "6", "", "1234", "", "18"};
inline const ContaBanco kCaixa{cobCaixaEconomica, "01234", "5", "", "", "123456", "", "", "RG"};
inline const ContaBanco kSicredi{cobSicred, "0710", "02", "", "", "12345", "", "1", "1"};
inline const ContaBanco kMercantil{cobBancoMercantil, "1234", "5", "", "", "123456789", "", "", "1"};

struct CenarioImpressao {
    QTemporaryDir dir;
    RIDOzBoleto boleto;
    RIDOzBoletoFCFortes motor;

    explicit CenarioImpressao(const ContaBanco &conta)
    {
        boleto.setVIRaBoletoFC(&motor);
        boleto.Banco().setTipoCobranca(conta.tipo);
        RIDOzCedente &c = boleto.Cedente();
        c.Nome = QStringLiteral("Loja Modelo Ltda");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.Logradouro = QStringLiteral("Rua das Flores");
        c.NumeroRes = QStringLiteral("100");
        c.Bairro = QStringLiteral("Centro");
        c.Cidade = QStringLiteral("Curitiba");
        c.UF = QStringLiteral("PR");
        c.CEP = QStringLiteral("80000000");
        c.setAgencia(QString::fromLatin1(conta.agencia));
        c.AgenciaDigito = QString::fromLatin1(conta.agenciaDigito);
        c.setConta(QString::fromLatin1(conta.conta));
        c.ContaDigito = QString::fromLatin1(conta.contaDigito);
        c.CodigoCedente = QString::fromLatin1(conta.codigoCedente);
        c.Convenio = QString::fromLatin1(conta.convenio);
        c.Modalidade = QString::fromLatin1(conta.modalidade);
        // Carteira is set on each title, not on the beneficiary, so it is held here until titulo()
        // applies it.
        carteira = QString::fromLatin1(conta.carteira);
        // A fixed today, equal to the document date and eight days before the due date, keeps the
        // output independent of the day the tests run.
        motor.Hoje = [] { return QDate(2024, 5, 2); };
        motor.MostrarPreview = false;
        motor.MostrarSetup = false;
        motor.MostrarProgresso = false;
        motor.setDirLogo(dir.filePath(QStringLiteral("Logos")));
    }

    QString carteira;

    // Returns the title that sits in the component's list, so a test can still change it before
    // printing, for example to clear the payer's address.
    RIDOzTitulo &titulo(const QString &nn, const char *valor, const QString &pagador = QStringLiteral("Maria Souza"))
    {
        RIDOzTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setVencimento(Dia(2024, 5, 10));
        t.DataDocumento = Dia(2024, 5, 2);
        t.DataProcessamento = Dia(2024, 5, 2);
        bool ok = false;
        t.setValorDocumento(Currency::fromString(QString::fromLatin1(valor), &ok));
        t.NumeroDocumento = QStringLiteral("NF-") + nn;
        t.Sacado().NomeSacado = pagador;
        t.Sacado().CNPJCPF = QStringLiteral("12345678909");
        t.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        t.Sacado().Numero = QStringLiteral("50");
        t.Sacado().Bairro = QStringLiteral("Batel");
        t.Sacado().Cidade = QStringLiteral("Curitiba");
        t.Sacado().UF = QStringLiteral("PR");
        t.Sacado().CEP = QStringLiteral("80420000");
        t.LocalPagamento = QStringLiteral("Pagável em qualquer banco até o vencimento");
        t.Mensagem = QStringList{QStringLiteral("Referente à nota ") + nn};
        t.setNossoNumero(nn);
        return t;
    }

    QString pdf(const QString &nome = QStringLiteral("boletos.pdf"))
    {
        motor.setNomeArquivo(dir.filePath(nome));
        return motor.GerarPDF();
    }
};

inline QString Rodar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    // Waits up to two minutes. A program that cannot start fails here as well, but the test goes
    // on and the caller gets whatever was printed, perhaps an empty string.
    EXPECT_TRUE(p.waitForFinished(120000)) << programa.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString TextoPdf(const QString &arquivo)
{
    return Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

inline QString InfoPdf(const QString &arquivo, const QString &campo)
{
    const QString info = Rodar(QStringLiteral("pdfinfo"), {arquivo});
    // Anchored to a line start, so "Pages:   2" gives 2 for Pages. Only spaces and tabs are
    // skipped after the colon: a general whitespace match would run past an empty field into the
    // next line.
    const auto m = QRegularExpression(QStringLiteral("^%1:[ \\t]*(.*)$").arg(QRegularExpression::escape(campo)),
                                      QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The codes read on one page at 300 dpi, each as "TYPE:data".
inline QStringList CodigosDaPagina(const QString &arquivo, int pagina)
{
    // Dropping empty parts makes a page without codes an empty list instead of a list with one
    // empty string.
    return qvrtest::CodigosNoPdf(arquivo, pagina, false).split(u'\n', Qt::SkipEmptyParts);
}

// The text of an item on a page of the model (empty when the item printed nothing).
inline QString TextoItem(const report::PaginaModelo &pg, const QString &item)
{
    QStringList partes;
    // An item may be drawn as several pieces of text; they are joined in the order the page holds
    // them.
    for (const report::Primitiva &p : pg.itens)
        if (p.item == item && p.tipo == report::TipoPrimitiva::Texto) partes << p.texto;
    return partes.join(u'\n');
}

}  // namespace impressaoboleto
