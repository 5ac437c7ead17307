/*
 * Rebuilds a note from an NF-e file in three stages: checks that write nothing, one transaction
 * that writes everything, and a generation that runs after the commit. ImportarXmlTxt drives them,
 * and Gravar runs inside the transaction, splitting the work into header, items and references.
 * The object m_nota is shared by all stages: it must hold the target number before any part is
 * written, is discarded when the transaction fails and is reloaded once it succeeds. A failure in
 * the last stage leaves the imported note in place and is reported as a warning.
 */
#include "invoicing/emissao/importacao/importacao_arquivo.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/sobrescrita_nfe.h"
#include "invoicing/emissao/importacao/cadastros_importacao.h"
#include "invoicing/emissao/itens/itens_banco.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QRegularExpression>

#include <stdexcept>
#include <utility>

namespace nfeimportacao {

namespace {

// A refusal found inside the transaction (the note changed since it was checked).
class RecusaImportacao : public std::runtime_error {
public:
    // The QString is kept beside the UTF-8 bytes that what() returns, so the accented text reaches
    // the user without a conversion back. Having a type of its own lets ImportarXmlTxt show the
    // refusal as it is, without the general import error prefix.
    explicit RecusaImportacao(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& Texto() const { return m_texto; }

private:
    QString m_texto;
};

// The stored note of that number: empty when the file may be written over it.
QString recusaSituacaoArquivo(const nfedesk::EstadoGravadoNFe& e, int numero)
{
    // The order of the tests picks the message when several states hold at once: a note with a
    // receipt that is also being sent gets the pending operation text, not the sending one. It
    // runs twice per overwrite, once before the question and once under the row lock, so both give
    // the same answer for the same state.
    if (e.situacao == nfedesk::Situacao::Inutilizada)
        return QStringLiteral("A numeração desta NFe foi inutilizada, impossivel importar");
    if (e.Respondida())
        return kNFeJaTransmitida;
    if (e.comRecibo || e.pendente)
        return QStringLiteral("Esta NFe tem uma operação pendente com a SEFAZ: resolva-a no Gerenciador de NF-e antes de importar o arquivo.");
    if (e.enviando)
        return nfedesk::MensagemNotaEmEnvio(numero);
    return QString();
}

// The file's additional text without what the generation writes after the user's own text (the
// tax estimate "Trib Aprox: ", then the coupons and the Simples credit), which a generation of the
// imported note writes again.
QString textoAdicionalArquivo(const QString& infCpl)
{
    // The mark counts only at the start of the text or after a semicolon or line break, so the
    // same words in the middle of a user's sentence are left alone. The separator belongs to the
    // match and is cut with it: "Pedido 12;Trib Aprox: 5,00" gives "Pedido 12". A text that begins
    // with the mark gives an empty string.
    static const QRegularExpression gerado(QStringLiteral("(^|[;\\n])Trib Aprox: "));
    const QRegularExpressionMatch m = gerado.match(infCpl);
    return (m.hasMatch() ? infCpl.left(m.capturedStart()) : infCpl).trimmed();
}

// The Simples Nacional code wins whenever the file has one; CST is looked at only without it.
QString cstIcmsArquivo(const TICMS& i)
{
    if (i.CSOSN != csosnVazio)
        return CSOSNIcmsToStr(i.CSOSN);  // kept as the Simples Nacional code it is
    // A two-digit CST gains a leading 0, so "60" is stored as "060". An empty code stays empty
    // instead of becoming a lone "0".
    const QString c = CSTICMSToStr(i.CST);
    return c.isEmpty() ? QString() : QStringLiteral("0") + c;
}

// The same leading 0 for the IPI, PIS and COFINS codes: "01" becomes "001", empty stays empty.
QString prefixadoArquivo(const QString& codigo) { return codigo.isEmpty() ? QString() : QStringLiteral("0") + codigo; }

Decimal taxaArquivo(Currency c) { return Decimal::fromCurrency(c); }

// The payment kind of the file: the indicator of layouts before 4.00; in 4.00 (no indicator),
// instalments make it "a prazo" and a payment of kind 90 alone "outro".
QString tipoPagamentoArquivo(const TNFe& nfe)
{
    // Any indicator other than cash or instalments falls into "2".
    if (nfe.infNFe.Versao() < 4.0)
        return nfe.Ide.indPag == ipVista ? QStringLiteral("0") : nfe.Ide.indPag == ipPrazo ? QStringLiteral("1") : QStringLiteral("2");
    if (nfe.Cobr.Dup.Count() > 0)
        return QStringLiteral("1");
    // Starts true only if there is a payment at all, then stays true only while each one is of the
    // no-payment kind. A single such payment gives "2"; that one plus a cash payment gives "0"; an
    // empty list also gives "0".
    bool semPagamento = nfe.pag.Count() > 0;
    for (int k = 0; k < nfe.pag.Count(); ++k)
        semPagamento = semPagamento && nfe.pag[k]->tPag == fpSemPagamento;
    return semPagamento ? QStringLiteral("2") : QStringLiteral("0");
}

}  // namespace

// Keeps a reference to the note, not a copy, so the caller's object must outlive this one.
ImportacaoArquivoNFe::ImportacaoArquivoNFe(nfeemissao::NotaNFe& nota, OpcoesImportacaoArquivo opcoes)
    : m_nota(nota), m_opcoes(std::move(opcoes))
{
}

// Used by GravarCabecalho to judge the exit date; supplying the clock makes that choice
// repeatable.
QDate ImportacaoArquivoNFe::Hoje() const { return m_opcoes.hoje ? m_opcoes.hoje() : QDate::currentDate(); }

// Reads without the row lock, so the answer can be out of date by the time the user replies;
// Gravar repeats the state test under the lock. `existe` is set before any refusal is returned, so
// it is valid on every path.
QString ImportacaoArquivoNFe::VerificarDestino(int numero, bool* existe) const
{
    const nfedesk::EstadoGravadoNFe e = nfedesk::LerEstadoGravado(m_nota.Conexao(), m_nota.Loja(), numero, false);
    *existe = e.existe;
    if (!e.existe)
        return QString();
    const QString recusa = recusaSituacaoArquivo(e, numero);
    if (!recusa.isEmpty())
        return recusa;
    return e.detentor ? e.detentor->Mensagem(numero) : QString();
}

// When importado is false and mensagem is empty there is nothing to report: the argument was blank
// or the user declined to overwrite. Once importado is true it stays true, whatever the generation
// answers in gerada.
ResultadoImportacaoArquivo ImportacaoArquivoNFe::ImportarXmlTxt(const QString& aArquivoXML)
{
    ResultadoImportacaoArquivo res;
    if (aArquivoXML.trimmed().isEmpty())
        return res;
    const ArquivoNFeLido lido = LerArquivoNFe(aArquivoXML);
    if (!lido.erro.isEmpty()) {
        res.mensagem = lido.erro;
        return res;
    }
    res.mensagem = VerificarArquivoNFe(lido, m_opcoes.cnpjEmitente);
    if (!res.mensagem.isEmpty())
        return res;
    // A reference into what lido holds, so lido has to stay alive until the transaction ends.
    const TNFe& nfe = *lido.nfe;
    const int numero = nfe.Ide.nNF;
    // The number identifies the note in every later read, delete and write, so zero or a negative
    // one is refused before the database is touched.
    if (numero <= 0) {
        res.mensagem = kArquivoNFeInvalido;
        return res;
    }
    bool existe = false;
    res.mensagem = VerificarDestino(numero, &existe);
    if (!res.mensagem.isEmpty())
        return res;
    // Only an existing note is asked about, and with no callback the answer counts as no, so an
    // unattended caller cannot overwrite one by omission.
    if (existe && !(m_opcoes.perguntar && m_opcoes.perguntar(kPerguntaAtualizarNota)))
        return res;

    // Kept apart from res until the commit, so a rolled back import does not report warnings about
    // products. They are cleared at the start of the lambda so that each run of it begins with an
    // empty list.
    QStringList avisos;
    try {
        funcoes::EmTransacao(m_nota.Conexao(), [&] {
            avisos.clear();
            Gravar(nfe, existe, avisos);
        });
    } catch (const RecusaImportacao& r) {
        // Gravar may already have taken or created the note in m_nota, whose content no longer
        // matches the database after the rollback. This handler has to stand before the
        // std::exception one, which would otherwise catch the refusal too.
        m_nota.Descartar();
        res.mensagem = r.Texto();
        return res;
    } catch (const std::exception& e) {
        m_nota.Descartar();
        res.mensagem = QStringLiteral("Ocorreu algum erro na importação!\r\n") + funcoes::MensagemErroUsuario(e);
        return res;
    }
    res.importado = true;
    res.numero = numero;
    res.avisos = avisos;
    // Has to follow the commit and precede Salvar: the items were written straight to the database
    // by GravarItem, not only through m_nota.
    m_nota.Recarregar();

    // the generation, as "Salvar e Gerar": a note generated leaves "Arquivo Importado" for "Gerada"
    nfeemissao::RespostaNFe g;
    // Outside the transaction, so an exception here is turned into a negative answer instead of
    // undoing the import.
    try {
        g = m_nota.Salvar();
    } catch (const std::exception& e) {
        g = nfeemissao::RespostaNFe::Nao(funcoes::MensagemErroUsuario(e));
    }
    res.gerada = g.Ok();
    // A refusal without text adds no warning; then gerada being false is the only sign of it.
    if (!g.Ok() && !g.texto.isEmpty())
        res.avisos << QStringLiteral("Erro ao Tentar gerar Arquivo: ") + g.texto;
    return res;
}

// Must run inside the caller's transaction: it throws on failure and relies on the rollback to
// restore the rows it deleted. The target note is secured first, the old child rows are removed
// next, and only then are the file's data written.
void ImportacaoArquivoNFe::Gravar(const TNFe& nfe, bool existe, QStringList& avisos)
{
    QSqlDatabase db = m_nota.Conexao();
    const int numero = nfe.Ide.nNF;
    const QString n = QString::number(numero), loja = QString::number(m_nota.Loja());
    if (existe) {
        // the state checked before the question, read again under the row's lock
        const nfedesk::EstadoGravadoNFe e = nfedesk::LerEstadoGravado(db, m_nota.Loja(), numero, true);
        // The note can vanish while the question is on screen; carrying on would write child rows
        // for a header that is gone.
        if (!e.existe)
            throw RecusaImportacao(QStringLiteral("A nota %1 foi excluída enquanto o arquivo era importado.").arg(numero));
        const QString recusa = recusaSituacaoArquivo(e, numero);
        if (!recusa.isEmpty())
            throw RecusaImportacao(recusa);
        if (!m_nota.TomarParaImportar(numero))
            throw RecusaImportacao(QStringLiteral("A nota %1 está sendo alterada em outra estação.").arg(numero));
        // looked at again under the lease: a desk looks for the lease only after taking its lock
        if (nfedesk::DiarioOperacoes::NumeroEmUso(db, m_nota.Loja(), numero))
            throw RecusaImportacao(nfedesk::MensagemNotaEmEnvio(numero));
    } else {
        m_nota.NovaComNumero(numero);
        // The deletes below use the file's number while the later writes go through m_nota, so a
        // mismatch would empty one note and fill another.
        if (m_nota.Numero() != numero)
            throw std::runtime_error("a nota não foi criada");
    }
    // Without this, a second import of the same file would double the items, volumes and
    // references. It runs for a new number as well, so stray rows left under it do not join the
    // imported ones. Only the fixed table name is put into the text, since SQL cannot bind an
    // identifier; number and store are bound.
    for (const char* tabela : {"nota2", "nota3", "nota_referenciadas", "nota4", "nota_volumes"})
        pgdireto::Executa(db, QStringLiteral("DELETE FROM %1 WHERE numero = $1 AND loja = $2").arg(QString::fromLatin1(tabela)), {n, loja});

    // Recipient and carrier are settled first because the header stores their codes. C++ does not
    // fix the order in which these two arguments are evaluated, so neither call may come to depend
    // on the other.
    GravarCabecalho(nfe, GravarDestinatario(db, nfe.Dest), GravarTransportadora(db, nfe.Transp.Transporta));
    GravarItens(nfe, avisos);
    GravarReferencias(nfe);
}

void ImportacaoArquivoNFe::GravarCabecalho(const TNFe& nfe, int codigoCliente, int codigoTransportadora)
{
    const TIde& ide = nfe.Ide;
    const TICMSTot& t = nfe.Total.ICMSTot;
    const QDate emissao = ide.dEmi.toQDate();
    const QDate saida = ide.dSaiEnt.isZero() ? QDate() : ide.dSaiEnt.toQDate();
    // Any mode outside the first three is stored as 3.
    const int frete = nfe.Transp.modFrete == mfContaEmitente ? 0 : nfe.Transp.modFrete == mfContaDestinatario ? 1
                      : nfe.Transp.modFrete == mfContaTerceiros                                            ? 2
                                                                                                           : 3;
    const QStringList& presencas = nfeemissao::OpcoesPresencial();
    // A position in OpcoesPresencial, not the file's own code, so that list must keep at least
    // five entries in this order; anything unlisted takes position 4.
    const int presenca = ide.indPres == pcNao ? 0 : ide.indPres == pcPresencial ? 1 : ide.indPres == pcInternet ? 2
                         : ide.indPres == pcTeleatendimento                                                    ? 3
                                                                                                                : 4;
    const QString tipo = tipoPagamentoArquivo(nfe);
    auto m = [](Currency c) { return QVariant(c.toString(2)); };
    const QVariant zero = QStringLiteral("0");
    // The exit date is kept only if it is later than 100 days before today: 99 days back stays,
    // exactly 100 days back, or a missing date, becomes the issue date. The whole total goes to
    // "dinheiro" for type "0" and the other payment columns are zeroed. The generated file columns
    // are set to null so that an overwritten note does not keep those of its earlier content.
    std::vector<std::pair<QString, QVariant>> c = {
        {QStringLiteral("emissao"), emissao},
        {QStringLiteral("data_saida"), saida.isValid() && saida > Hoje().addDays(-100) ? saida : emissao},
        {QStringLiteral("chave_nfe"), nfe.infNFe.ID.trimmed().left(100)},
        {QStringLiteral("natureza"), ide.natOp.trimmed().left(60)},
        {QStringLiteral("tipo_se"), ide.tpNF == tnSaida ? QStringLiteral("S") : QStringLiteral("E")},
        {QStringLiteral("codigo_cliente"), codigoCliente},
        {QStringLiteral("nome_cliente"), nfe.Dest.xNome.trimmed().left(100)},
        {QStringLiteral("finalidade"), int(ide.finNFe)},
        {QStringLiteral("frete"), QString::number(frete)},
        {QStringLiteral("codigo_transportadora"), codigoTransportadora > 0 ? QVariant(codigoTransportadora) : QVariant()},
        {QStringLiteral("placa_transportadora"),
         nfe.Transp.veicTransp.placa.trimmed().isEmpty() ? QVariant() : QVariant(nfe.Transp.veicTransp.placa.trimmed().left(8))},
        {QStringLiteral("consumidor"), nfeemissao::OpcoesConsumidor().at(ide.indFinal == cfConsumidorFinal ? 1 : 0)},
        {QStringLiteral("presencial"), presencas.at(presenca)},
        {QStringLiteral("valor_frete"), m(t.vFrete)},
        {QStringLiteral("valor_ipi"), m(t.vIPI)},
        {QStringLiteral("base_icms"), m(t.vBC)},
        {QStringLiteral("valor_icms"), m(t.vICMS)},
        {QStringLiteral("base_subs"), m(t.vBCST)},
        {QStringLiteral("icms_subs"), m(t.vST)},
        {QStringLiteral("desconto"), m(t.vDesc)},
        {QStringLiteral("valor_seguro"), m(t.vSeg)},
        {QStringLiteral("valor_despesas"), m(t.vOutro)},
        {QStringLiteral("valor_produtos"), m(t.vProd)},
        {QStringLiteral("valor_nota"), m(t.vNF)},
        {QStringLiteral("inf_adicionais"), textoAdicionalArquivo(nfe.InfAdic.infCpl).left(1500)},
        {QStringLiteral("inf_adicionaisfisco"), nfe.InfAdic.infAdFisco.left(1500)},
        {QStringLiteral("tipo"), tipo},
        {QStringLiteral("dinheiro"), tipo == QLatin1String("0") ? m(t.vNF) : zero},
        {QStringLiteral("troco"), zero},
        {QStringLiteral("cheque_bom"), zero},
        {QStringLiteral("cheque_pre"), zero},
        {QStringLiteral("cartao"), zero},
        {QStringLiteral("ticket"), zero},
        {QStringLiteral("outros"), zero},
        {QStringLiteral("local_entrega"), 0},
        {QStringLiteral("arquivo_gerado"), QVariant()},
        {QStringLiteral("nome_arquivo"), QVariant()},
        {QStringLiteral("status"), kStatusArquivoImportado},
    };
    // A refusal is turned into an exception because only a throw makes the transaction roll back.
    const nfeemissao::RespostaNFe r = m_nota.DefinirColunas(c);
    if (!r.Ok())
        throw std::runtime_error(r.texto.toStdString());

    // The file's instalments are taken only for type "1"; an older layout marked as cash ignores
    // any it lists. The call is made even with an empty list.
    std::vector<nfeemissao::ParcelaNFe> parcelas;
    if (tipo == QLatin1String("1"))
        for (int k = 0; k < nfe.Cobr.Dup.Count(); ++k)
            parcelas.push_back({0, nfe.Cobr.Dup[k]->dVenc.toQDate(), nfe.Cobr.Dup[k]->vDup});
    m_nota.DefinirParcelas(parcelas);

    // the file's volumes replace the note's
    for (int k = 0; k < nfe.Transp.Vol.Count(); ++k) {
        const TVolCollectionItem& v = *nfe.Transp.Vol[k];
        nfeemissao::VolumeNFe vol;
        vol.quantidade = v.qVol;
        vol.especie = v.esp.trimmed();
        vol.marca = v.marca.trimmed();
        vol.numeracao = v.nVol.trimmed();
        vol.pesoLiq = Decimal::fromCurrency(v.pesoL);
        vol.pesoBruto = Decimal::fromCurrency(v.pesoB);
        m_nota.IncluirVolume(vol);
    }
}

// Each pass settles the product, lets m_nota open the item and give its key, fills the fields from
// the file and saves them under that key. A product error only adds a warning, and the item goes
// on with the code ProdutoDoItem returned.
void ImportacaoArquivoNFe::GravarItens(const TNFe& nfe, QStringList& avisos)
{
    QSqlDatabase db = m_nota.Conexao();
    for (int k = 0; k < nfe.Det.Count(); ++k) {
        const TDetCollectionItem& d = *nfe.Det[k];
        const TProd& p = d.Prod;
        const TImposto& imp = d.Imposto;
        const ProdutoImportado produto = ProdutoDoItem(db, p);
        if (!produto.erro.isEmpty())
            avisos << produto.erro;
        // The service list code decides: an item that has one is a service, any other a product.
        const bool servico = !imp.ISSQN.cListServ.trimmed().isEmpty();
        nfeitens::ItemNota i;
        i.pk = m_nota.IncluirItem(servico ? QStringLiteral("S") : QStringLiteral("P"));
        if (i.pk <= 0)
            throw std::runtime_error("a nota não está em edição");
        i.numero = m_nota.Numero();
        i.loja = m_nota.Loja();
        i.pS = servico ? QStringLiteral("S") : QStringLiteral("P");
        i.codigoProduto = produto.codigo;
        i.codigoImportado = produto.codigoImportado;
        i.nomeProduto = p.xProd.trimmed().left(120);
        i.un = p.uCom.trimmed().left(4);
        i.ncm = p.NCM.trimmed();
        // Seven zeros stand for no CEST and are stored as empty.
        i.cest = p.CEST.trimmed() == QLatin1String("0000000") ? QString() : p.CEST.trimmed();
        i.cfop = p.CFOP.trimmed().toLongLong();
        i.qtd = Decimal::fromCurrency(p.qCom);
        // The price is rounded to four places but the total is the file's own, not recalculated.
        // With 3 units at 3.3333333333 and a total of 10.00, the stored price is 3.3333 and the
        // total stays 10.00, where a product of the two would give 9.9999.
        i.valorUn = p.vUnCom.roundTo(4);
        i.valorTotal = p.vProd;
        i.desconto = p.vDesc;
        // The product's fiscal profile, in spite of the name; the file's CFOP itself went to
        // i.cfop above.
        i.codigoCfop = produto.perfil;
        // ICMS in the columns the generation writes each group from
        const TICMS& ic = imp.ICMS;
        i.cstIcms = cstIcmsArquivo(ic);
        i.baseIcms = ic.vBC;
        i.icms = taxaArquivo(ic.pICMS);
        i.reducao = taxaArquivo(ic.pRedBC);
        i.valorIcms = ic.vICMS;
        // For example, with no operation value, 12.00 due and 6.00 deferred are stored as 18.00,
        // while vdif below keeps the 6.00. If the file gives the operation value, that one is used
        // as it stands.
        if (ic.CSOSN == csosnVazio && ic.CST == cst51) {
            // the operation's ICMS; the deferred part apart
            i.valorIcms = ic.vICMSOp.isZero() ? ic.vICMS + ic.vICMSDif : ic.vICMSOp;
        }
        i.pdif = taxaArquivo(ic.pDif);
        i.vdif = ic.vICMSDif;
        i.baseSubs = ic.vBCST;
        i.icmsSubst = taxaArquivo(ic.pICMSST);
        i.valorSubs = ic.vICMSST;
        i.porcSubst = taxaArquivo(ic.pRedBCST);
        i.mvaAjustado = taxaArquivo(ic.pMVAST);
        i.pCredSn = taxaArquivo(ic.pCredSN);
        i.vCredIcmsSn = ic.vCredICMSSN;
        i.baseIcmsRetidoAnterior = ic.vBCSTRet;
        i.valorIcmsRetidoAnterior = ic.vICMSSTRet;
        i.aliquotaSuportadaConsumidorFinal = ic.pST;
        // IPI only when the file has the group (its framing code is required there)
        if (!imp.IPI.cEnq.trimmed().isEmpty()) {
            i.cstIpi = prefixadoArquivo(CSTIPIToStr(imp.IPI.CST));
            i.cenqIpi = imp.IPI.cEnq.trimmed();
        } else {
            i.cstIpi.clear();
        }
        i.baseIpi = imp.IPI.vBC;
        i.ipi = taxaArquivo(imp.IPI.pIPI);
        i.valorIpi = imp.IPI.vIPI;
        i.cstPis = prefixadoArquivo(CSTPISToStr(imp.PIS.CST));
        i.basePis = imp.PIS.vBC;
        i.pis = taxaArquivo(imp.PIS.pPIS);
        i.valorPis = imp.PIS.vPIS;
        i.cstCofins = prefixadoArquivo(CSTCOFINSToStr(imp.COFINS.CST));
        i.baseCofins = imp.COFINS.vBC;
        i.cofins = taxaArquivo(imp.COFINS.pCOFINS);
        i.valorCofins = imp.COFINS.vCOFINS;
        if (servico) {
            i.codigoServico = imp.ISSQN.cListServ.trimmed().left(10);
            i.baseIssqn = imp.ISSQN.vBC;
            i.issqn = taxaArquivo(imp.ISSQN.vAliq);
            i.valorIssqn = imp.ISSQN.vISSQN;
        }
        // The item has one set of weapon fields, filled from the first entry.
        if (p.arma.Count() > 0) {
            i.armasPermitidoRestrito = int(p.arma[0]->tpArma);
            i.armaNumeroSerial = p.arma[0]->nSerie.trimmed().left(20);
            i.armaCano = p.arma[0]->nCano.trimmed().left(20);
            i.armaDescricao = p.arma[0]->descr.trimmed().left(500);
        }
        nfeitens::GravarItem(db, i);
    }
}

// An access key takes precedence; the coupon fields are read only when it is blank and the coupon
// has a COO. A refused reference throws, which undoes the whole import, not just that reference.
void ImportacaoArquivoNFe::GravarReferencias(const TNFe& nfe)
{
    for (int k = 0; k < nfe.Ide.NFref.Count(); ++k) {
        const TNFrefCollectionItem& r = *nfe.Ide.NFref[k];
        nfeemissao::RespostaNFe resposta;
        if (!r.refNFe.trimmed().isEmpty())
            resposta = m_nota.IncluirReferenciada(r.refNFe.trimmed());
        else if (!r.RefECF.nCOO.trimmed().isEmpty())
            resposta = m_nota.IncluirCupom(r.RefECF.nECF, r.RefECF.nCOO, ECFModRefToStr(r.RefECF.modelo));
        if (!resposta.Ok())
            throw std::runtime_error(resposta.texto.toStdString());
    }
}

}  // namespace nfeimportacao
