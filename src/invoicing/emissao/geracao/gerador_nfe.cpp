/*
 * Generates the NF-e of a stored note in two phases: Gerar reads the rows, checks the items, fills
 * one document and signs and validates it in memory, then Gravar stores the result in one
 * transaction. Reasons for stopping travel as text in `mensagens`, and an exception thrown while
 * filling, signing or validating ends there too. The item checks work on rows already loaded and
 * collect their reasons, so a note with several faults is reported in one go. Because time passes
 * between the read and the storing, Gravar judges the note again on fresh rows before it writes.
 */
#include "invoicing/emissao/geracao/gerador_nfe.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/sobrescrita_nfe.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QElapsedTimer>
#include <QSqlQuery>


namespace nfegeracao {

namespace {

using Qt::StringLiterals::operator""_s;

// The leading space and closing line break let lines be appended one after another; Gerar trims
// the ends of the joined text.
QString linhaProdutoGerador(const RegistroNFe& item, const QString& texto)
{
    return u" Produto:"_s + item.Aparado(u"codigo_produto"_s) + texto + u"\r\n"_s;
}

bool vazioGerador(const RegistroNFe& r, const QString& coluna) { return r.Nulo(coluna) || r.Aparado(coluna).isEmpty(); }

// Rounds for display; the balance comparisons use the unrounded quantities.
QString formatarSaldoGerador(Decimal d) { return d.roundTo(2).toStringBR(2, true); }

// `disponivel` is what the sale still leaves, not what the note asks for. It drops below zero when
// other notes already exceed the sale: 10 sold and 12 committed show -2.
QString mensagemSaldoGerador(const QString& codigo, const QString& nome, Decimal disponivel)
{
    return u"Quantidade final do contrato foi atingida no produto \r"_s + codigo + u" - "_s + nome + u" quantidade disponível "_s
           + formatarSaldoGerador(disponivel) + u"\rAjuste a quantidade para continuar."_s;
}

// The sale balance again as the note is stored, each sale of its items locked (in their order)
// until the storing commits: a note generated at the same time from the same sale at another
// station, or generated earlier and not yet authorised, counts against it, so two notes never pass
// together what one could not. The refusal's text, empty when the note fits.
QString saldoDaVendaAoGravar(QSqlDatabase db, int loja, int numero)
{
    const funcoes::Parametros chave{{u":pNumero"_s, numero}, {u":pLoja"_s, loja}};
    // A statement of its own ahead of the balance query, so that a station that waited here then
    // counts what the earlier one committed. Sorting the distinct sale numbers gives every caller
    // the same locking order; without it, two notes sharing two sales could wait for each other.
    // The locks last as long as the transaction, so the caller must have one open.
    funcoes::ValorSQL(u"SELECT count(pg_advisory_xact_lock(hashtext('nfe_saldo_venda'), v)) FROM (SELECT DISTINCT "
                      "numero_vendas1 AS v FROM nota2 WHERE numero = :pNumero AND loja = :pLoja AND numero_vendas1 > 0 "
                      "ORDER BY 1) s"_s,
                      chave, db);
    QSqlQuery q(db);
    // Has the driver hand numbers over as text, so that Decimal::fromString below parses exact
    // digits and not a rounded double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Grouping adds up the note's lines that draw on the same sale item. A sale item that is not
    // found, or whose sale is not `lancado = 'S'`, counts as 0 sold, so any positive quantity
    // against it is refused.
    funcoes::Executa(q,
                     u"SELECT min(i.codigo_produto), min(i.nome_produto), COALESCE(min(v2.qtd), 0), SUM(COALESCE(i.qtd, 0)), "_s
                         + nfedesk::SqlQtdComprometidaNFe(u"i.numero_vendas1"_s, u"i.pk_vendas2"_s, u":pNumero"_s, u":pLoja"_s)
                         + u" FROM nota2 i LEFT JOIN vendas2 v2 ON v2.pk = i.pk_vendas2 AND v2.numero = i.numero_vendas1 AND "
                           "EXISTS (SELECT 1 FROM vendas1 v1 WHERE v1.numero = v2.numero AND v1.lancado = 'S') WHERE i.numero = "
                           ":pNumero AND i.loja = :pLoja AND i.numero_vendas1 > 0 GROUP BY i.numero_vendas1, i.pk_vendas2 "
                           "ORDER BY i.numero_vendas1, i.pk_vendas2"_s,
                     chave);
    QStringList m;
    while (q.next()) {
        const Decimal venda = Decimal::fromString(q.value(2).toString());
        const Decimal nesta = Decimal::fromString(q.value(3).toString());
        const Decimal outras = Decimal::fromString(q.value(4).toString());
        // With 10 sold, 7 in other notes and 4 in this one, 10 < 11 refuses and the message offers
        // 3; a line of exactly 3 passes.
        if (venda < outras + nesta)
            m << mensagemSaldoGerador(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), venda - outras);
    }
    return m.join(u"\r\n"_s);
}

// The stops of the items before anything is built: the sale balance and the tax table.
QStringList paradasItensGerador(const DadosGeracaoNFe& d)
{
    QStringList m;
    const bool saldo = d.parametros.Logico(u"controlar_saldo_venda"_s);
    for (const ItemGeracaoNFe& it : d.itens) {
        const RegistroNFe& r = it.item;
        if (saldo && r.Inteiro(u"numero_vendas1"_s) > 0) {
            // A sale item that was not found counts as nothing sold.
            const Decimal venda = it.qtdVenda.value_or(Decimal());
            // Compared line by line: with a balance of 5, two lines of 3 on the same sale item
            // each pass here, and saldoDaVendaAoGravar refuses them together as 6.
            if (venda < it.qtdFaturada + r.Numero(u"qtd"_s)) {
                m << mensagemSaldoGerador(r.Aparado(u"codigo_produto"_s), r.Aparado(u"nome_produto"_s), venda - it.qtdFaturada);
                // One reason per item: the tax table is not looked at for an item already over its
                // balance.
                continue;
            }
        }
        if (!it.ncm.Existe())
            m << u"Produto: "_s + r.Aparado(u"codigo_produto"_s) + u" - "_s + r.Aparado(u"nome_produto"_s) + u" com o NCM "_s
                     + r.Aparado(u"ncm"_s)
                     + u" não está na lista, atualize a tabela ncm ou verifique o mesmo.\rAcesse o menu \"Utilitários\\Atualizar Tabelas\" "
                       u"clique no botão do ncm para atualizar. Caso o problema persistir altere o ncm ou entre em contato com o suporte."_s;
    }
    return m;
}

}  // namespace

// Answers with the first empty field in this order, not with a list.
QString ValidaParametrosNFe(const RegistroNFe& p)
{
    if (vazioGerador(p, u"certificado_numserie"_s))
        return u"Nenhum Certificado Selecionado, Verifique os Parametros Gerais do Sistema"_s;
    if (vazioGerador(p, u"geral_formaemissao"_s))
        return u"Forma de Emissão não Configurada, Verifique os Parametros Gerais do Sistema"_s;
    if (vazioGerador(p, u"emitente_cnpj"_s))
        return u"CNPJ do Emitente não Configurado, Verifique os Parametros Gerais do Sistema"_s;
    if (vazioGerador(p, u"emitente_cep"_s))
        return u"CEP do Emitente não Configurado, Verifique os Parametros Gerais do Sistema"_s;
    return u"ok"_s;
}

// Walks all the items and appends a line for each fault, so one item may give several. Gerar
// compares the answer with the exact text "ok", which must therefore stay the same on both sides.
QString ValidaProdutosNFe(const DadosGeracaoNFe& d)
{
    const int regime = int(d.parametros.Inteiro(u"geral_regimecrt"_s));
    QString texto;
    for (const ItemGeracaoNFe& it : d.itens) {
        const RegistroNFe& r = it.item;
        if (vazioGerador(r, u"cfop"_s))
            texto += linhaProdutoGerador(r, u" CFOP não informado"_s);
        if (vazioGerador(r, u"ncm"_s))
            texto += linhaProdutoGerador(r, u" Código NCM não informado"_s);
        if (vazioGerador(r, u"cst_icms"_s))
            texto += linhaProdutoGerador(r, u" Código da Situação Tributaria do ICMS não informada"_s);
        // a service has no goods' origin
        const bool servico = r.Aparado(u"p_s"_s).toUpper() == u"S"_s;
        // A missing or inactive product has no row here and is reported as lacking its origin.
        if (!servico && (!it.produto.Existe() || vazioGerador(it.produto, u"classifica_origem"_s)))
            texto += linhaProdutoGerador(r, u" Campo Origem deve ser preenchido"_s);
        for (const QString& m : MotivosCodigosItem(it, regime))
            texto += linhaProdutoGerador(r, m);
    }
    return texto.isEmpty() ? u"ok"_s : texto;
}

// Answers with the first reason found, in this order; one of CPF and CNPJ is enough.
QString ValidaClientesNFe(const RegistroNFe& c)
{
    if (c.Nulo(u"cpf"_s) && c.Nulo(u"cnpj"_s))
        return u"Cliente: CPF ou CNPJ não informado\r\n"_s;
    if (vazioGerador(c, u"cep"_s))
        return u"Cliente: CEP não informado\r\n"_s;
    if (vazioGerador(c, u"numero"_s))
        return u"Cliente: número não informado\r\n"_s;
    if (c.Nulo(u"codigo_cidade"_s))
        return u"Cliente: Código da Cidade não informado\r\n"_s;
    // The state registration is asked for only when `contribuinte_icms` is 1.
    if (c.Inteiro(u"contribuinte_icms"_s) == 1 && c.Nulo(u"ie"_s))
        return u"Cliente: inscrição Estadual não informada\r\n"_s;
    return u"ok"_s;
}

// Starts with a parameters cache of its own, which GuardarParametrosEm can swap for a shared one.
// `nfe` is kept by reference and must outlive the generator.
GeradorNFe::GeradorNFe(QSqlDatabase db, RIDOzNFe& nfe, int estacao, InstalacaoGeracaoNFe instalacao)
    : m_db(db), m_nfe(nfe), m_estacao(estacao), m_instalacao(std::move(instalacao)),
      m_parametros(std::make_shared<ParametrosGuardadosNFe>())
{
}

QDateTime GeradorNFe::Agora() const { return agora ? agora() : QDateTime::currentDateTime(); }

ResultadoGeracaoNFe GeradorNFe::Gerar(int loja, int numero, bool gravar)
{
    ResultadoGeracaoNFe res;
    QElapsedTimer relogio, passo;
    relogio.start();
    passo.start();
    const auto marcar = [&passo](double& ms) { ms = passo.nsecsElapsed() / 1e6; passo.restart(); };
    // the last note's model freed and the new one made while the server answers the read (a 100
    // items' note took 0.06 ms to free)
    bool notaNova = false;
    const auto novaNota = [this, &notaNova] {
        m_nfe.NotasFiscais().Clear();
        m_nfe.NotasFiscais().Add();
        notaNova = true;
    };
    const DadosGeracaoNFe d = LerDadosGeracao(m_db, m_estacao, loja, numero, m_parametros.get(), novaNota);
    marcar(res.tempos.leitura);
    res.comandos = d.comandos;
    if (!d.nota.Existe()) {
        res.mensagens << u"Nota %1 não encontrada."_s.arg(numero);
        return res;
    }
    if (!d.parametros.Existe()) {
        res.mensagens << u"Parâmetros da NF-e da estação não encontrados."_s;
        return res;
    }
    // the checks before anything is built
    const QString produtos = ValidaProdutosNFe(d);
    if (produtos != u"ok"_s)
        res.mensagens << produtos.trimmed();
    res.mensagens << paradasItensGerador(d);
    if (!res.mensagens.isEmpty())
        return res;
    res.controlarSaldoVenda = d.parametros.Logico(u"controlar_saldo_venda"_s);
    marcar(res.tempos.conferencias);

    // Covers a read that came back without running the callback: Items(0) below needs the entry it
    // adds.
    if (!notaNova)
        novaNota();
    NotaFiscal& nota = m_nfe.NotasFiscais().Items(0);
    try {
        if (!Preencher(d, nota.NFe(), res.mensagens))
            return res;
        // The emission form is known only once the document is filled, and the component gets it
        // before signing and validating.
        m_nfe.Configuracoes().Geral().SetFormaEmissao(nota.NFe().Ide.tpEmis);
        marcar(res.tempos.preenchimento);
        nota.Assinar();
        if (!nota.Alertas.trimmed().isEmpty()) {
            res.mensagens << nota.Alertas.split(u"\r\n"_s, Qt::SkipEmptyParts);
            return res;
        }
        marcar(res.tempos.assinatura);
        nota.Validar();
        marcar(res.tempos.validacao);
    } catch (const Exception& e) {
        // The full validation text, when there is one, says more than the exception's own message.
        // This handler stands before the std::exception one so that it gets the first chance.
        res.mensagens << (nota.ErroValidacaoCompleto.isEmpty() ? e.Message() : nota.ErroValidacaoCompleto);
        return res;
    } catch (const std::exception& e) {
        res.mensagens << QString::fromUtf8(e.what());
        return res;
    }
    res.xml = nota.XMLAssinado();
    res.chave = nota.NumID();
    res.nomeArquivo = res.chave + u"-nfe.xml"_s;
    const TpcnTipoEmissao tp = nota.NFe().Ide.tpEmis;
    // SCAN and SVCAN change the transmission mode but not the status: teSVCAN gives "Gerada" with
    // mode 5, teDPEC gives "DPEC" with mode 3, and a form not listed gives mode 1.
    res.status = tp == teDPEC ? u"DPEC"_s : tp == teFSDA ? u"FS-DA"_s : nfedesk::kStatusGerada;
    res.modoTransmissao = tp == teSCAN ? 2 : tp == teDPEC ? 3 : tp == teFSDA ? 4 : tp == teSVCAN ? 5 : 1;
    res.gerada = true;
    // Taken before Gravar, so waiting for locks shows in `gravacao` and not in `total`.
    res.tempos.total = relogio.nsecsElapsed() / 1e6;
    passo.restart();
    if (gravar && !Gravar(loja, numero, res)) {
        // After a failed storing the key, file name and status stay in the result, so callers must
        // go by `gerada`.
        res.gerada = false;
        res.xml.clear();
    }
    res.tempos.gravacao = passo.nsecsElapsed() / 1e6;
    return res;
}

// A refusal sets `recusa` and leaves the block before the first write, so the transaction ends
// with the note unchanged. An exception from the database is turned into a message instead; both
// paths answer false.
bool GeradorNFe::Gravar(int loja, int numero, ResultadoGeracaoNFe& r)
{
    const funcoes::Parametros chave{{u":pNumero"_s, numero}, {u":pLoja"_s, loja}};
    QString recusa;
    try {
        funcoes::EmTransacao(m_db, [&] {
            // Should the block run more than once, a refusal from an earlier run must not survive
            // into this one.
            recusa.clear();
            // The checks below rest on this state, not on the older rows Gerar built the document
            // from.
            const nfedesk::EstadoGravadoNFe e = nfedesk::LerEstadoGravado(m_db, loja, numero, true);
            if (!e.existe) {
                recusa = u"Nota %1 não encontrada."_s.arg(numero);
                return;
            }
            if (e.Respondida()) {
                recusa = u"A nota %1 já foi respondida pela SEFAZ (%2) e não pode ser gerada de novo."_s.arg(numero).arg(e.status);
                return;
            }
            if (e.detentor) {
                recusa = e.detentor->Mensagem(numero);
                return;
            }
            if (e.pendente) {
                recusa = u"Há uma operação da nota %1 em aberto na SEFAZ; resolva as pendências antes de gerá-la."_s.arg(numero);
                return;
            }
            if (e.enviando) {
                recusa = nfedesk::MensagemNotaEmEnvio(numero);
                return;
            }
            TEntradaDiario entrada;
            if (m_nfe.Diario().Ler(r.chave, entrada) && entrada.Aberta()) {
                recusa = u"A chave %1 foi enviada à SEFAZ e aguarda resposta."_s.arg(r.chave);
                return;
            }
            entrada.Chave = r.chave;
            // Cuts the fields out of the 44-digit key: 2 digits of state and 4 of year and month
            // put the CNPJ at 6; its 14 digits and 2 of model put the series at 22.
            entrada.CNPJ = r.chave.mid(6, 14);
            entrada.Modelo = 55;
            entrada.Serie = r.chave.mid(22, 3).toInt();
            entrada.Numero = numero;
            TEntradaDiario outra;
            // The check above covers this same key; this one covers a different key already sent
            // for the same number.
            if (m_nfe.Diario().OutraChaveDoNumero(entrada, outra)) {
                recusa = u"O número %1 foi enviado à SEFAZ com a chave %2, que aguarda resposta."_s.arg(numero).arg(outra.Chave);
                return;
            }
            // Last before the update, so that the sale locks it takes are held until the new
            // status is committed.
            if (r.controlarSaldoVenda) {
                recusa = saldoDaVendaAoGravar(m_db, loja, numero);
                if (!recusa.isEmpty()) return;
            }
            funcoes::ExecuteSQL(u"UPDATE nota1 SET status = :pStatus, arquivo_gerado = :pXml, nome_arquivo = :pArquivo, "
                                "modo_transmissao = :pModo WHERE numero = :pNumero AND loja = :pLoja"_s,
                                {{u":pStatus"_s, r.status},
                                 {u":pXml"_s, QString::fromUtf8(r.xml)},
                                 {u":pArquivo"_s, r.nomeArquivo},
                                 {u":pModo"_s, r.modoTransmissao},
                                 {u":pNumero"_s, numero},
                                 {u":pLoja"_s, loja}},
                                m_db);
            // Removes the blank references that the read skipped, in the same transaction, so the
            // stored rows agree with the document.
            funcoes::ExecuteSQL(u"DELETE FROM nota_referenciadas WHERE numero = :pNumero AND loja = :pLoja "
                                "AND COALESCE(TRIM(nfe_referenciada), '') = ''"_s,
                                chave, m_db);
        });
    } catch (const std::exception& e) {
        r.mensagens << funcoes::MensagemErroUsuario(e);
        return false;
    }
    if (!recusa.isEmpty()) {
        r.mensagens << recusa;
        return false;
    }
    return true;
}

}  // namespace nfegeracao
