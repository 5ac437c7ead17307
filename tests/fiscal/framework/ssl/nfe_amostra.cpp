/*
 * Writes a complete unsigned NF-e as UTF-8 text through a small streaming writer instead of a DOM.
 * The writer keeps a nesting level and an output buffer, so the order of the calls is exactly the
 * order of the elements, and each opened tag has to be closed by hand with the same name. The
 * items are written first and add up a total in centavos; the totals and payment groups repeat
 * that sum. The XML declaration is put in front only at the end.
 */
#include "nfe_amostra.h"

#include <QString>

namespace ssltest {

namespace {

struct Escritor {
    bool indentado = false;
    int nivel = 0;
    QByteArray out;

    void quebra()
    {
        // Without indentation this adds nothing, so the whole document comes out on one line with
        // no white space between elements.
        if (indentado) {
            out.append('\n');
            out.append(QByteArray(nivel * 2, ' '));
        }
    }
    void abre(const QByteArray &tag, const QByteArray &atributos = QByteArray())
    {
        // The first tag gets no break, as the buffer is still empty. For the second one the level
        // is already 1, so an indented document has a newline and two blanks before infNFe.
        if (!out.isEmpty())
            quebra();
        out.append('<' + tag + atributos + '>');
        ++nivel;
    }
    void fecha(const QByteArray &tag)
    {
        // The level drops before the break so that the closing tag lines up with its opening tag.
        --nivel;
        quebra();
        out.append("</" + tag + '>');
    }
    // The value goes in as it stands, with no escaping: a caller has to pass `&amp;` or `&lt;`
    // where the text needs them.
    void campo(const QByteArray &tag, const QByteArray &valor)
    {
        quebra();
        out.append('<' + tag + '>' + valor + "</" + tag + '>');
    }
};

QByteArray dinheiro(qint64 centavos)
{
    return QByteArray::number(centavos / 100) + '.' + QByteArray::number(centavos % 100).rightJustified(2, '0');
}

} // namespace

QByteArray nfeAmostra(int itens, bool indentado)
{
    Escritor w;
    w.indentado = indentado;
    w.abre("NFe", " xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    // The 44 digits of the Id repeat fields written below: cUF 35, year and month 1801, the
    // issuer's CNPJ, mod 55, serie 001, nNF 000001234, tpEmis 1, cNF 87654321 and cDV 8. The last
    // is the modulo 11 check digit: the weighted sum is 751, the remainder 3, and 11 - 3 = 8.
    // Change one of these fields and the Id and cDV must follow.
    w.abre("infNFe", " versao=\"4.00\" Id=\"NFe35180112345678000195550010000012341876543218\"");

    w.abre("ide");
    w.campo("cUF", "35");
    w.campo("cNF", "87654321");
    w.campo("natOp", "VENDA DE MERCADORIA");
    w.campo("mod", "55");
    w.campo("serie", "1");
    w.campo("nNF", "1234");
    w.campo("dhEmi", "2018-01-10T10:00:00-02:00");
    w.campo("tpNF", "1");
    w.campo("idDest", "1");
    w.campo("cMunFG", "3550308");
    w.campo("tpImp", "1");
    w.campo("tpEmis", "1");
    w.campo("cDV", "8");
    w.campo("tpAmb", "2");
    w.campo("finNFe", "1");
    w.campo("indFinal", "1");
    w.campo("indPres", "1");
    w.campo("procEmi", "0");
    w.campo("verProc", "QVR 1.0");
    w.fecha("ide");

    w.abre("emit");
    w.campo("CNPJ", "12345678000195");
    w.campo("xNome", "EMPRESA TESTE LTDA");
    w.abre("enderEmit");
    // The accents are spelled as UTF-8 bytes, matching the declared encoding. A hex escape runs on
    // over any hex digit after it, so a letter from A to F could not follow one directly.
    w.campo("xLgr", "RUA DA CONCEI\xc3\x87\xc3\x83O");
    w.campo("nro", "100");
    w.campo("xBairro", "CENTRO");
    w.campo("cMun", "3550308");
    w.campo("xMun", "S\xc3\x83O PAULO");
    w.campo("UF", "SP");
    w.campo("CEP", "01001000");
    w.campo("cPais", "1058");
    w.campo("xPais", "BRASIL");
    w.fecha("enderEmit");
    w.campo("IE", "111111111111");
    w.campo("CRT", "1");
    w.fecha("emit");

    w.abre("dest");
    w.campo("CNPJ", "98765432000198");
    w.campo("xNome", "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    w.abre("enderDest");
    w.campo("xLgr", "AVENIDA &amp; TRAVESSA");
    w.campo("nro", "S/N");
    w.campo("xBairro", "JARDIM");
    w.campo("cMun", "3550308");
    w.campo("xMun", "S\xc3\x83O PAULO");
    w.campo("UF", "SP");
    w.campo("CEP", "01310100");
    w.campo("cPais", "1058");
    w.campo("xPais", "BRASIL");
    w.fecha("enderDest");
    w.campo("indIEDest", "9");
    w.fecha("dest");

    qint64 total = 0;
    for (int i = 1; i <= itens; ++i) {
        // Each item has its own price: 10.37 for the first, 10.74 for the second, so two items
        // total 21.11. With quantity 1.0000 the unit price and the item value are the same.
        const qint64 valor = 1000 + i * 37;
        total += valor;
        w.abre("det", " nItem=\"" + QByteArray::number(i) + '"');
        w.abre("prod");
        w.campo("cProd", QByteArray::number(1000 + i));
        w.campo("cEAN", "SEM GTIN");
        w.campo("xProd", "PRODUTO DE TESTE N\xc2\xba " + QByteArray::number(i));
        w.campo("NCM", "61091000");
        w.campo("CFOP", "5102");
        w.campo("uCom", "UN");
        w.campo("qCom", "1.0000");
        w.campo("vUnCom", dinheiro(valor));
        w.campo("vProd", dinheiro(valor));
        w.campo("cEANTrib", "SEM GTIN");
        w.campo("uTrib", "UN");
        w.campo("qTrib", "1.0000");
        w.campo("vUnTrib", dinheiro(valor));
        w.campo("indTot", "1");
        w.fecha("prod");
        w.abre("imposto");
        w.abre("ICMS");
        w.abre("ICMSSN102");
        w.campo("orig", "0");
        w.campo("CSOSN", "102");
        w.fecha("ICMSSN102");
        w.fecha("ICMS");
        w.abre("PIS");
        w.abre("PISOutr");
        w.campo("CST", "99");
        w.campo("vBC", "0.00");
        w.campo("pPIS", "0.0000");
        w.campo("vPIS", "0.00");
        w.fecha("PISOutr");
        w.fecha("PIS");
        w.abre("COFINS");
        w.abre("COFINSOutr");
        w.campo("CST", "99");
        w.campo("vBC", "0.00");
        w.campo("pCOFINS", "0.0000");
        w.campo("vCOFINS", "0.00");
        w.fecha("COFINSOutr");
        w.fecha("COFINS");
        w.fecha("imposto");
        w.fecha("det");
    }

    w.abre("total");
    w.abre("ICMSTot");
    // The zero fields come in two runs because vProd has its place between them in the sequence.
    for (const char *t : {"vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST", "vFCPST", "vFCPSTRet"})
        w.campo(t, "0.00");
    w.campo("vProd", dinheiro(total));
    for (const char *t : {"vFrete", "vSeg", "vDesc", "vII", "vIPI", "vIPIDevol", "vPIS", "vCOFINS", "vOutro"})
        w.campo(t, "0.00");
    w.campo("vNF", dinheiro(total));
    w.fecha("ICMSTot");
    w.fecha("total");

    w.abre("transp");
    w.campo("modFrete", "9");
    w.fecha("transp");

    w.abre("pag");
    w.abre("detPag");
    w.campo("tPag", "01");
    w.campo("vPag", dinheiro(total));
    w.fecha("detPag");
    w.fecha("pag");

    w.abre("infAdic");
    w.campo("infCpl", "DOCUMENTO DE TESTE - ACENTUA\xc3\x87\xc3\x83O &lt;OK&gt;");
    w.fecha("infAdic");

    w.fecha("infNFe");
    w.fecha("NFe");
    // The writer skipped the break before the first tag, so the newline after the declaration is
    // added here, and only for the indented form.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + QByteArray(indentado ? "\n" : "") + w.out;
}

} // namespace ssltest
