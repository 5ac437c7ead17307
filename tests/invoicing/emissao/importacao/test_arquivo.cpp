// The file import on a real database: the same XML twice (asked, then items and volumes replaced),
// the emitter, the signature and its signer, the targets and files that are refused, the TXT
// layout, the registries (customer by digits, products found and registered), the payment kinds
// of 4.00 files, and a failure midway that leaves the database as it was.

#include "importacao_fixture.h"

#include "invoicing/emissao/importacao/cadastros_importacao.h"
#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/sobrescrita_nfe.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "support/retrato_banco.h"

#include <QFile>

namespace {

using namespace importacaotest;
using nfeimportacao::kStatusArquivoImportado;

// The adjustment runs before the XML is made, so a signature covers it. The file is named by
// number: a second call with the same number overwrites the first file.
QString arquivoDocumento(int numero, const std::function<void(TNFe&)>& ajuste = nullptr, const QString& pfx = QString())
{
    TNFe nfe;
    DocumentoImp(nfe, numero);
    if (ajuste)
        ajuste(nfe);
    return ArquivoImp(QStringLiteral("nfe-%1.xml").arg(numero), XmlImp(nfe, pfx));
}

class ImportacaoArquivo : public Importacao {
protected:
    // The column name is pasted into the text because a placeholder can bind a value but not an
    // identifier.
    QVariant cabecalho(int numero, const QString& coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM nota1 WHERE numero = :pN AND loja = 1").arg(coluna), {{QStringLiteral(":pN"), numero}});
    }
};

// Three passes over one file: into an empty table, over the existing note with a yes, and over it
// with a no. The counts stay at two items and one volume, which shows replacement; appending would
// give four and two.
TEST_F(ImportacaoArquivo, OMesmoXmlDuasVezesPerguntaESubstituiItensEVolumes)
{
    const QString arq = arquivoDocumento(3002);
    auto r = importar(arq);
    ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(r.numero, 3002);
    EXPECT_EQ(servicos.geracoes, 1);
    EXPECT_TRUE(r.gerada) << (r.avisos.join(u'\n')).toStdString();
    EXPECT_EQ(cabecalho(3002, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_EQ(cabecalho(3002, QStringLiteral("chave_nfe")).toString().left(3), QStringLiteral("NFe"));
    EXPECT_EQ(cabecalho(3002, QStringLiteral("tipo")).toString(), QStringLiteral("0"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota2 WHERE numero = 3002")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota_volumes WHERE numero = 3002 AND quantidade = 2 AND especie = 'CAIXA'")), 1);

    // again: asked, and on yes the file's items and volumes replace the note's
    m_nota = nota();
    // A fresh form note stands for the user opening the screen again; the existing row is what
    // brings up the question.
    r = importar(arq);
    ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();
    // The list still holds everything since the test began, so a single entry also confirms that
    // the first import asked nothing.
    EXPECT_EQ(perguntas, QStringList{nfeimportacao::kPerguntaAtualizarNota});
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota2 WHERE numero = 3002")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota_volumes WHERE numero = 3002")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota1")), 1);

    // no: nothing changes
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET natureza = 'MARCA' WHERE numero = 3002"), db);
    m_nota = nota();
    r = importar(arq, false);
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(cabecalho(3002, QStringLiteral("natureza")).toString(), QStringLiteral("MARCA"));
}

// Each file has one reason to be refused, and the text of the message tells which check stopped
// it. The tables are counted once after the loop, so a write by any of the cases would show.
TEST_F(ImportacaoArquivo, RecusasAntesDeQualquerEscrita)
{
    const QString cnpjOutro = QStringLiteral("11222333000181");
    const QString outraEmpresa = CertificadoImp(QStringLiteral("outra"), cnpjOutro);
    const QString empresa = CertificadoImp(QStringLiteral("empresa"), kEmitenteImp);
    TNFe base;
    DocumentoImp(base, 3010);
    // Signed first and altered afterwards, so the digest no longer matches. Changing one letter
    // keeps the XML well formed, and the refusal comes from the signature and not from parsing.
    QByteArray adulterado = XmlImp(base, empresa);
    adulterado.replace("AVENIDA BRASIL", "AVENIDA BRASIX");

    struct Caso {
        const char* nome;
        QString arquivo;
        const char* trecho;  // of the message
    };
    // The first case is unsigned, leaving the emitter as its one fault. The third is the reverse:
    // the right emitter and an intact signature, but a certificate whose subject carries another
    // company's CNPJ.
    const std::vector<Caso> casos = {
        {"outro emitente", arquivoDocumento(3011, [&](TNFe& n) { n.Emit.CNPJCPF = cnpjOutro; }), "11222333000181"},
        {"assinatura adulterada", ArquivoImp(QStringLiteral("adulterado.xml"), adulterado), "assinatura"},
        {"assinado por outra empresa", arquivoDocumento(3012, nullptr, outraEmpresa), "assinado por"},
        {"nem TXT nem XML", ArquivoImp(QStringLiteral("lixo.xml"), "isto nao e uma nota"), "Arquivo NFe inválido"},
        {"arquivo ausente", QStringLiteral("/nao/existe.xml"), "Arquivo NFe inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = importar(c.arquivo);
        EXPECT_FALSE(r.importado);
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.trecho))) << (r.mensagem).toStdString();
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota1")), 0);
    EXPECT_EQ(servicos.geracoes, 0);

    // a file carrying the authority's protocol (a real one of another issuer)
    nfeimportacao::OpcoesImportacaoArquivo o;
    // Set to the issuer of that file, whose CNPJ also stands inside the access key in its name;
    // otherwise the emitter check could refuse it before the protocol matters.
    o.cnpjEmitente = QStringLiteral("06117473000150");
    nfeimportacao::ImportacaoArquivoNFe imp(*m_nota, o);
    const auto r = imp.ImportarXmlTxt(QStringLiteral(QVR_FIXTURES_IMPORTACAO) +
                                      QStringLiteral("/41170706117473000150550010000463202612756525-procNFe.xml"));
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(r.mensagem, nfeimportacao::kNFeJaTransmitida);

    // a signature of the emitter's own certificate verifies
    const auto assinado = importar(arquivoDocumento(3013, nullptr, empresa));
    EXPECT_TRUE(assinado.importado) << (assinado.mensagem).toStdString();
}

// Every target already exists under the number of the file, in a state that forbids replacing it.
// The refusal has to come before the overwrite question, since a yes from the user must not be
// able to override it.
TEST_F(ImportacaoArquivo, NotasQueNaoPodemSerSobrescritas)
{
    struct Caso {
        const char* nome;
        const char* sql;
        const char* trecho;
    };
    // The last two rows have the ordinary status 'Gerada'; what blocks them is the receipt number
    // or the open operation, so a check of the status alone would let them pass.
    const Caso casos[] = {
        {"autorizada", "INSERT INTO nota1 (numero, loja, status, cstat) VALUES (3002, 1, 'Autorizado o uso da NF-e', 100)", "Já foi transmitida"},
        {"cancelada", "INSERT INTO nota1 (numero, loja, status, cancela) VALUES (3002, 1, 'NFe - Cancelada', 'S')", "Já foi transmitida"},
        {"denegada", "INSERT INTO nota1 (numero, loja, status, cstat) VALUES (3002, 1, 'Uso Denegado', 301)", "Já foi transmitida"},
        {"inutilizada", "INSERT INTO nota1 (numero, loja, status, inutilizado) VALUES (3002, 1, 'Gerada', 'S')", "inutilizada"},
        {"lote recebido", "INSERT INTO nota1 (numero, loja, status, recibo_nfe) VALUES (3002, 1, 'Gerada', '351000000000001')", "pendente"},
        {"operação aberta", "INSERT INTO nota1 (numero, loja, status) VALUES (3002, 1, 'Gerada'); "
                            "INSERT INTO nfe_operacoes (loja, numero, tipo, aberta) VALUES (1, 3002, 'envio', 'S')", "pendente"},
    };
    const QString arq = arquivoDocumento(3002);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no notes or operations, so the row it inserts is the one thing
        // that can cause the refusal.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nfe_operacoes; DELETE FROM nota1"), db);
        funcoes::ExecuteSQL(QString::fromUtf8(c.sql), db);
        // Without this a question from an earlier case would fail the check of a later one.
        perguntas.clear();
        const auto r = importar(arq);
        EXPECT_FALSE(r.importado);
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.trecho))) << (r.mensagem).toStdString();
        EXPECT_TRUE(perguntas.isEmpty());
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota2")), 0);
    }

    // a note another station alters
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nfe_operacoes; DELETE FROM nota1; "
                                       "INSERT INTO nota1 (numero, loja, status) VALUES (3002, 1, 'Em Digitação')"),
                        db);
    // The other station gets a database connection of its own, because the import uses db and the
    // two must compete for the note as separate sessions.
    QSqlDatabase outra = QSqlDatabase::cloneDatabase(db, QStringLiteral("importacao_outra"));
    ASSERT_TRUE(outra.open());
    {
        // The inner block limits the life of the other station's edit: it is gone before the next
        // stage, where the sending lock must be the sole obstacle.
        nfedesk::EdicaoNFe alheia(outra, 7, QStringLiteral("BIA"));
        ASSERT_TRUE(alheia.Tomar(1, 3002));
        const auto r = importar(arq);
        EXPECT_FALSE(r.importado);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("BIA"))) << (r.mensagem).toStdString();
    }
    // a note a desk is sending (its journal's lock held, its row not open yet)
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = 'Gerada' WHERE numero = 3002 AND loja = 1"), db);
    {
        nfedesk::DiarioOperacoes desk(outra, 7, QStringLiteral("BIA"));
        // Takes the lock without writing an operation row, unlike the open operation in the table
        // above. The import has to notice the lock itself, as nothing stored in the note gives the
        // sending away.
        ASSERT_TRUE(desk.Travar(1, 3002));
        perguntas.clear();
        const auto r = importar(arq);
        EXPECT_FALSE(r.importado);
        EXPECT_EQ(r.mensagem, nfedesk::MensagemNotaEmEnvio(3002));
        EXPECT_TRUE(perguntas.isEmpty());
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota2")), 0);
        // Not just refused: the header keeps its status as well.
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota1 WHERE numero = 3002 AND status = 'Gerada'")), 1);
    }
    // Closed after both blocks, once the objects that use this connection have been destroyed.
    outra.close();
}

// Covers the two ways a registry entry is met: the customer is found and brought up to date, while
// the product found is left alone and the missing one is created. A second import then has to find
// what the first one registered.
TEST_F(ImportacaoArquivo, CadastrosDoDestinatarioEDosProdutos)
{
    // the recipient registered with its CNPJ punctuated otherwise, and a product of the file's code
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cnpj, sexo) VALUES (9005, 'ANTIGO', 'J', '98765432/000198', 'F')"), db);
    // Name, unit, prices and the null profile are chosen to differ from what an import would
    // write, so an unwanted update shows.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, preco_vista, preco_prazo, custo, codigo_perfil_fiscal, ativo) "
                                       "VALUES (100001, 'PRODUTO DA LOJA', 'CX', 99.90, 109.90, 50.00, NULL, true)"),
                        db);
    // Has to be read before the import, which uses the number up. If numeros held 1, 2 and 3 and
    // products 1 and 2 existed, this would give 3.
    const QString livre = valor(QStringLiteral("SELECT MIN(n.numero) FROM numeros n WHERE n.numero < 99999 AND NOT EXISTS "
                                               "(SELECT 1 FROM produtos p WHERE p.codigo = n.numero)"))
                              .toString();
    ASSERT_FALSE(livre.isEmpty());
    auto r = importar(arquivoDocumento(3002));
    ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();

    // Found although stored as 98765432/000198: without punctuation both sides read
    // 98765432000198.
    EXPECT_EQ(cabecalho(3002, QStringLiteral("codigo_cliente")).toInt(), 9005);
    QSqlQuery c(db);
    funcoes::Executa(c, QStringLiteral("SELECT nome, sexo, cep, cnpj, telefone, email, contribuinte_icms, codigo_estado FROM clientes WHERE codigo = 9005"));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), QStringLiteral("CLIENTE DESTINO LTDA"));
    // The old value survives the update. A customer newly created from a file gets 'M' instead, as
    // the TXT test checks.
    EXPECT_EQ(c.value(1).toString(), QStringLiteral("F"));
    EXPECT_EQ(c.value(2).toString(), QStringLiteral("01310-100"));
    EXPECT_EQ(c.value(3).toString(), QStringLiteral("98.765.432/0001-98"));
    // From 1133334444 in the document: area code 11, then 3333 and 4444.
    EXPECT_EQ(c.value(4).toString(), QStringLiteral("(11)3333-4444"));
    EXPECT_EQ(c.value(5).toString(), QStringLiteral("compras@cliente.com.br"));
    EXPECT_EQ(c.value(6).toInt(), 1);
    EXPECT_EQ(c.value(7).toInt(), 35);

    // the found product is left as it was; ABC-1 took the lowest free code
    QSqlQuery p(db);
    funcoes::Executa(p, QStringLiteral("SELECT nome, un, preco_vista, preco_prazo, custo, codigo_perfil_fiscal IS NULL FROM produtos WHERE codigo = 100001"));
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), QStringLiteral("PRODUTO DA LOJA"));
    EXPECT_EQ(p.value(1).toString(), QStringLiteral("CX"));
    // Compared as decimals, so 99.9 and 99.90 count as equal however the column prints them.
    EXPECT_EQ(nfeemissao::DecimalTexto(p.value(2).toString()), nfeemissao::DecimalTexto(QStringLiteral("99.90")));
    EXPECT_EQ(nfeemissao::DecimalTexto(p.value(4).toString()), nfeemissao::DecimalTexto(QStringLiteral("50.00")));
    EXPECT_TRUE(p.value(5).toBool());
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo FROM produtos WHERE codigo_importado = 'ABC-1'")).toString(), livre);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_produto FROM nota2 WHERE codigo_importado = 'ABC-1'")).toString(), livre);
    // Three codes of three digits joined: 000 for ICMS, 001 for PIS, 001 for COFINS. In SQL a NULL
    // in one of them makes the whole text NULL, so this also proves all three were filled.
    EXPECT_EQ(valor(QStringLiteral("SELECT cst_icms || cst_pis || cst_cofins FROM nota2 WHERE codigo_importado = 'ABC-1'")).toString(),
              QStringLiteral("000001001"));

    // imported again: the same product, no other
    m_nota = nota();
    // The same number again, so this goes through the overwrite question, which importar answers
    // with yes by default.
    r = importar(arquivoDocumento(3002));
    ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo_importado = 'ABC-1'")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_produto FROM nota2 WHERE codigo_importado = 'ABC-1'")).toString(), livre);
    // Counted by digits, so a duplicate stored with other punctuation would be caught too.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM clientes WHERE regexp_replace(cnpj, '[^0-9]', '', 'g') = '98765432000198'")), 1);
}

// Follows the note's tipo column through the payment kinds: "1" with instalments and "2" for no
// payment, against the "0" of the unchanged document in the first test.
TEST_F(ImportacaoArquivo, TxtEFormasDePagamento)
{
    auto r = importar(QStringLiteral(QVR_FIXTURES_IMPORTACAO) + QStringLiteral("/nota-4.00.txt"));
    ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();
    EXPECT_EQ(r.numero, 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota2 WHERE numero = 1 AND codigo_importado = 'P1'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM clientes WHERE pessoa = 'J' AND sexo = 'M' AND cnpj = '98.765.432/0001-98'")), 1);

    // 4.00 has no payment indicator: instalments make a credit note, a payment of kind 90 alone "Outro"
    m_nota = nota();
    r = importar(arquivoDocumento(3003, [](TNFe& n) {
        // The second instalment is the total less the rounded half, so the two always add up to
        // the note. For 10.01 the half is 5.005; whichever way it rounds, the other takes the
        // remaining cent.
        const Currency metade = (n.Total.ICMSTot.vNF * Decimal::fromString(QStringLiteral("0.5"))).roundTo(2);
        for (const auto& [dias, v] : {std::pair{30, metade}, std::pair{60, n.Total.ICMSTot.vNF - metade}}) {
            TDupCollectionItem& d = *n.Cobr.Dup.New();
            // The day count gives the number: 30 / 30 is "001" and 60 / 30 is "002".
            d.nDup = QStringLiteral("%1").arg(dias / 30, 3, 10, QLatin1Char('0'));
            // Counted from 15 January 2026: 14 February and 16 March.
            d.dVenc = TDateTime::fromQDate(QDate(2026, 1, 15).addDays(dias));
            d.vDup = v;
        }
    }));
    ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT tipo FROM nota1 WHERE numero = 3003")).toString(), QStringLiteral("1"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM nota3 WHERE numero = 3003")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT min(vencimento) FROM nota3 WHERE numero = 3003")).toDate(), QDate(2026, 2, 14));

    m_nota = nota();
    // Replaces the kind of the existing payment, leaving it the one payment in the file and
    // without instalments.
    r = importar(arquivoDocumento(3004, [](TNFe& n) { n.pag[0]->tPag = fpSemPagamento; }));
    ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT tipo FROM nota1 WHERE numero = 3004")).toString(), QStringLiteral("2"));
}

// Compares each stored item with the document it came from, not with written-out constants, so the
// fixtures can gain items without a change here. The document in memory is the reference; the file
// is generated from it.
TEST_F(ImportacaoArquivo, CadaGrupoDoItemNasColunasQueAGeracaoLe)
{
    // every ICMS code of the normal regime and of the Simples Nacional, with their ST, reduction,
    // credit and deferral values, into the columns the generation writes each group from
    for (const char* fixture : {"nfe-cst", "nfe-simples"}) {
        SCOPED_TRACE(fixture);
        TNFe nfe;
        nfefix::montar(nfe, QString::fromLatin1(fixture));
        nfe.Ide.tpAmb = taProducao;
        m_nota = nota();
        const auto r = importar(ArquivoImp(QString::fromLatin1(fixture) + QStringLiteral(".xml"), XmlImp(nfe)));
        ASSERT_TRUE(r.importado) << (r.mensagem).toStdString();
        QSqlQuery q(db);
        // The order of the columns matters: lido(k) and q.value(k) below go by position. Ordering
        // by pk puts the rows in the order they were written, which must be that of the document's
        // items.
        funcoes::Executa(q, QStringLiteral("SELECT cst_icms, base_icms, icms, reducao, valor_icms, base_subs, icms_subst, valor_subs, "
                                           "porc_subst, mva_ajustado, p_credsn, vcredicmssn, pdif, vdif, cst_pis, cst_cofins "
                                           "FROM nota2 WHERE numero = :pN ORDER BY pk"),
                         {{QStringLiteral(":pN"), nfe.Ide.nNF}});
        // Both sides are rounded to two places, so a column or a field with more decimals does not
        // make equal amounts differ.
        auto d2 = [](Currency c) { return Decimal::fromCurrency(c).roundTo(2); };
        auto lido = [&](int k) { return nfeemissao::DecimalTexto(q.value(k).toString()).roundTo(2); };
        for (int k = 0; k < nfe.Det.Count(); ++k) {
            SCOPED_TRACE(k + 1);
            ASSERT_TRUE(q.next());
            const TICMS& i = nfe.Det[k]->Imposto.ICMS;
            // An item has either a CSOSN (Simples Nacional) or a CST (normal regime); a filled
            // CSOSN decides which one is compared.
            const bool simples = i.CSOSN != csosnVazio;
            // A CST has two digits and is stored behind a zero, "00" as "000"; a CSOSN such as
            // "101" already has three and is stored as it is.
            EXPECT_EQ(q.value(0).toString(), simples ? CSOSNIcmsToStr(i.CSOSN) : QStringLiteral("0") + CSTICMSToStr(i.CST));
            EXPECT_EQ(lido(1), d2(i.vBC));
            EXPECT_EQ(lido(2), d2(i.pICMS));
            EXPECT_EQ(lido(3), d2(i.pRedBC));
            // CST 51 is deferral, where the column holds the tax before the deferred part is taken
            // off. With 18.00 for the operation and 9.00 deferred, 18.00 is expected here and 9.00
            // in vdif.
            EXPECT_EQ(lido(4), d2(!simples && i.CST == cst51 ? i.vICMSOp : i.vICMS));
            EXPECT_EQ(lido(5), d2(i.vBCST));
            EXPECT_EQ(lido(6), d2(i.pICMSST));
            EXPECT_EQ(lido(7), d2(i.vICMSST));
            // porc_subst holds the reduction of the substitution base; the substitution rate is in
            // icms_subst.
            EXPECT_EQ(lido(8), d2(i.pRedBCST));
            EXPECT_EQ(lido(9), d2(i.pMVAST));
            EXPECT_EQ(lido(10), d2(i.pCredSN));
            EXPECT_EQ(lido(11), d2(i.vCredICMSSN));
            EXPECT_EQ(lido(12), d2(i.pDif));
            EXPECT_EQ(lido(13), d2(i.vICMSDif));
            EXPECT_EQ(q.value(14).toString(), QStringLiteral("0") + CSTPISToStr(nfe.Det[k]->Imposto.PIS.CST));
            EXPECT_EQ(q.value(15).toString(), QStringLiteral("0") + CSTCOFINSToStr(nfe.Det[k]->Imposto.COFINS.CST));
        }
        // No row beyond the document's items.
        EXPECT_FALSE(q.next());
    }
}

// The failure strikes at the second item, when part of the note has already been handled, so the
// check is that everything done up to there is undone and not merely that the import stops.
TEST_F(ImportacaoArquivo, UmaFalhaNoMeioDeixaOBancoComoEstava)
{
    const QString arq = arquivoDocumento(3002);
    ASSERT_TRUE(importar(arq).importado);
    const int geracoes = servicos.geracoes;
    // the second item cannot be written
    falharItem(QStringLiteral("NEW.codigo_importado = 'ABC-1'"));
    // Taken after the trigger is installed, so the trigger itself cannot show up as a difference.
    const qvrtest::RetratoBanco antes = qvrtest::Retratar(db);
    // Two starting points: note 3002 exists and would be replaced, while 3005 is new and must
    // leave no header or registry entry behind.
    for (const QString& f : {arq, arquivoDocumento(3005)}) {
        SCOPED_TRACE(f.toStdString());
        m_nota = nota();
        const auto r = importar(f);
        EXPECT_FALSE(r.importado);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("falha injetada"))) << (r.mensagem).toStdString();
        // The form's note must be reset along with the database: no number and not in editing.
        EXPECT_EQ(m_nota->Numero(), 0);
        EXPECT_FALSE(m_nota->Editando());
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(db)), QStringList());
    }
    // Generation must not run for a note that was not stored; the count remains that of the
    // successful import at the start.
    EXPECT_EQ(servicos.geracoes, geracoes);
}

}  // namespace

// A recipient's telephone as the registry stores it: a landline 4-4, a mobile 5-4.
TEST(CadastrosImportacaoNFe, TelefoneDoDestinatario)
{
    // Ten digits split as 2, 4 and 4; the eleven of the next case as 2, 5 and 4, after its own
    // punctuation has been dropped.
    EXPECT_EQ(nfeimportacao::FormatarTelefone(QStringLiteral("1132654321")), QStringLiteral("(11)3265-4321"));
    EXPECT_EQ(nfeimportacao::FormatarTelefone(QStringLiteral("(11) 98765-4321")), QStringLiteral("(11)98765-4321"));
    // Eight digits have no area code, so the bare digits come back without brackets or hyphen.
    EXPECT_EQ(nfeimportacao::FormatarTelefone(QStringLiteral("3333-4444")), QStringLiteral("33334444"));
    // documents and postcodes in the printed forms, short ones filled with leading zeros
    EXPECT_EQ(nfeimportacao::FormatarCpfCnpj(QStringLiteral("1234567890")), QStringLiteral("012.345.678-90"));
    // Thirteen digits are one short of a CNPJ, so a zero goes in front: 08765432000198. In the
    // same way the ten digits above become the eleven of a CPF.
    EXPECT_EQ(nfeimportacao::FormatarCpfCnpj(QStringLiteral("8765432000198")), QStringLiteral("08.765.432/0001-98"));
    // Empty stays empty; filling with zeros here would invent a document.
    EXPECT_EQ(nfeimportacao::FormatarCpfCnpj(QString()), QString());
    // Filled to eight digits, 01310100, before the hyphen goes in.
    EXPECT_EQ(nfeimportacao::FormatarCep(1310100), QStringLiteral("01310-100"));
    // Zero means no postcode and must not come out as 00000-000.
    EXPECT_EQ(nfeimportacao::FormatarCep(0), QString());
}
