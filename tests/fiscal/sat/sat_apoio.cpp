/*
 * Builds a coupon sale in two stages and checks XML text against a schema. PrepararVenda clears
 * the object and fills the request side, using AdicionarItem for its item; CompletarComoSAT then
 * writes the device's values on top, so it has to come second. ErroEsquema is independent of both:
 * it saves the bytes through GravarArquivo and hands the file to xmllint.
 */
#include "sat_apoio.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace pcnCFe;

namespace satteste {

QString Pasta() { return QStringLiteral(QVR_SAT_TESTES); }

void PrepararVenda(TCFe &cfe, int versaoCentesimos)
{
    cfe.Clear();
    // Currency keeps four decimals in its raw integer, so hundredths are scaled by 100: 7 becomes
    // raw 700, which is 0.07.
    cfe.infCFe.versaoDadosEnt = Currency::fromRaw(versaoCentesimos * 100);
    cfe.ide.CNPJ = kCnpjSoftwareHouse;
    cfe.ide.signAC = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
    cfe.ide.numeroCaixa = 1;
    cfe.ide.modelo = 59;
    cfe.Emit.CNPJ = kCnpjEmitente;
    cfe.Emit.IE = QStringLiteral("111.111.111.111");
    cfe.Emit.indRatISSQN = irNao;
    // Replaces the item's plain 5102 with the dotted form; like the IE above, the sale then
    // carries punctuation in its fields.
    AdicionarItem(cfe, Currency::fromInt(1))->Prod.CFOP = QStringLiteral("5.102");
    TMPCollectionItem *mp = cfe.Pagto.Add();
    mp->cMP = mpDinheiro;
    mp->vMP = Currency::fromRaw(25000);
}

TDetCollectionItem *AdicionarItem(TCFe &cfe, const Currency &quantidade)
{
    TDetCollectionItem *d = cfe.Det.Add();
    // Read after Add, so the count includes the new item and numbering starts at 1.
    d->nItem = cfe.Det.Count();
    d->Prod.cProd = QStringLiteral("0001");
    d->Prod.xProd = QStringLiteral("Pão de queijo");
    d->Prod.CFOP = QStringLiteral("5102");
    d->Prod.uCom = QStringLiteral("UN");
    d->Prod.qCom = quantidade;
    d->Prod.vUnCom = Decimal::fromString(u"2.5");
    d->Imposto.ICMS.CSOSN = csosn102;
    d->Imposto.PIS.CST = pis49;
    d->Imposto.COFINS.CST = cof49;
    return d;
}

void CompletarComoSAT(TCFe &cfe)
{
    // Copies the layout version set by PrepararVenda, which is why that must have run before.
    cfe.infCFe.versao = cfe.infCFe.versaoDadosEnt;
    cfe.infCFe.versaoSB = 10000;
    cfe.infCFe.ID = kChave;
    cfe.ide.cUF = 35;
    cfe.ide.cNF = 345678;
    cfe.ide.nserieSAT = 900001234;
    cfe.ide.nCFe = 123;
    cfe.ide.SetdhEmi(TDateTime::encodeDateTime(2024, 1, 31, 14, 5, 9));
    cfe.ide.cDV = 8;
    cfe.ide.tpAmb = taHomologacao;
    cfe.ide.assinaturaQRCODE = QString(344, QLatin1Char('Q'));
    cfe.Emit.xNome = QStringLiteral("Padaria Exemplo Ltda");
    cfe.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    cfe.Emit.EnderEmit.nro = QStringLiteral("7");
    cfe.Emit.EnderEmit.xBairro = QStringLiteral("Centro");
    cfe.Emit.EnderEmit.xMun = QStringLiteral("Sao Paulo");
    cfe.Emit.EnderEmit.CEP = 1310100;
    // Every item gets 2.50 and so does the coupon total, amounts that agree for a sale of one item
    // and one unit.
    for (TDetCollectionItem *d : cfe.Det) {
        d->Prod.vProd = Currency::fromRaw(25000);
        d->Prod.vItem = Currency::fromRaw(25000);
    }
    cfe.Total.ICMSTot.vProd = Currency::fromRaw(25000);
    cfe.Total.vCFe = Currency::fromRaw(25000);
}

// The folder must already exist. An earlier file of the same name is replaced, and the data is
// flushed when the QFile is destroyed on return, so the path can go straight to another process.
QString GravarArquivo(const QString &pasta, const QString &nome, const QByteArray &dados)
{
    const QString arq = pasta + u'/' + nome;
    QFile f(arq);
    f.open(QIODevice::WriteOnly);
    f.write(dados);
    return arq;
}

QString ErroEsquema(const QByteArray &xml, const QString &esquema)
{
    // Must outlive the xmllint run, because its destructor deletes the file being checked.
    QTemporaryDir dir;
    const QString arq = GravarArquivo(dir.path(), QStringLiteral("cfe.xml"), xml);
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        Pasta() + QStringLiteral("/esquema/") + esquema, arq});
    p.waitForFinished(60000);
    if (p.exitCode() == 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardError());
}

} // namespace satteste
