/*
 * Posts a customer's payment of open titles and keeps the cheque data typed before it. RecebeConta
 * works out the credit movement and the title sums, checks the manager releases, and then runs the
 * insert and update helpers inside one transaction, where an exception from one of them abandons
 * the whole receipt. The header insert comes before the other writes because its generated
 * lancamento ties the instalments, cheques and settled titles to it. ChequesRecebimento works
 * earlier, in memory: it builds, edits and validates cheques, and its lists reach the posting
 * through the Pagamento in the request.
 */
#include "sales/receipts/recebe_conta.h"

#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"

#include <QSqlQuery>

#include <algorithm>
#include <QVariant>

namespace RecebimentoConta {

const QString kCreditoInsuficiente =
    QStringLiteral("O crédito de compra do cliente mudou desde que o recebimento foi aberto. Abra a conta novamente.");

namespace {

// Amounts are bound as text with two decimals, so no binary floating point comes between Currency
// and the column.
QVariant moedaRecebe(Currency c) { return c.roundTo(2).toString(2); }
// Stores an empty text as NULL instead of ''. Calling it with {} is how the header forces a column
// to NULL.
QVariant textoNuloRecebe(const QString& t)
{
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}
// Stores an absent value as NULL. The null is typed as a string whatever T is, while a present
// value keeps its own type.
template <typename T>
QVariant opcionalRecebe(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType(QMetaType::QString));
}

// The sums of the titles that the header carries.
struct SomasRecebe {
    // juros holds only the interest of partly paid titles; that of fully paid ones is the
    // difference between recebido and nominal.
    Currency nominal, recebido, juros;
};

// Example: a T title shown at 100.00 and now worth 105.00, plus a P title of 200.00 now worth
// 210.00 with 50.00 paid, give nominal 150.00, recebido 155.00 and juros 10.00. The header then
// stores 155.00 - 150.00 + 10.00 = 15.00 as juro_recebimento. Titles with another mark add
// nothing.
SomasRecebe somasDosTitulos(const std::vector<Financeiro::TituloMarcado>& titulos)
{
    SomasRecebe s;
    for (const auto& t : titulos) {
        if (t.marca == u'T') {
            s.nominal += t.figuras.valor;
            s.recebido += t.atual.valor;
        } else if (t.marca == u'P') {
            // A partial payment adds the same amount to nominal and recebido, so its interest
            // would vanish from their difference; it is kept apart here.
            s.juros += t.atual.valor - t.figuras.valor;
            s.nominal += t.parcial;
            s.recebido += t.parcial;
        }
    }
    return s;
}

// Holds the customer's row until the transaction ends, so two receipts of one customer pass this
// point one after the other and the credit update later in the transaction finds the row already
// locked.
void travarCliente(QSqlDatabase db, int codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo FROM clientes WHERE codigo = :pCod FOR UPDATE"),
                     {{QStringLiteral(":pCod"), codigo}});
}

// Writes the caimov1 row, with operacao 'R' and estornado 'N', and returns the lancamento the
// database gave it. The credit and change columns come from CreditoRecebimento and not from the
// payment, since the answer about the change may have altered them.
int inserirCabecalho(QSqlDatabase db, const PedidoRecebimento& r, const CreditoRecebimento& c, const SomasRecebe& s)
{
    const Pagamento& p = r.pagamento;
    // Card type, brand and description, and the anticipation flag, count only when a card amount
    // was paid. Choices left over in the dialog from an abandoned card payment are therefore
    // stored as NULL or 'N'.
    const bool comCartao = p.cartao > Currency();
    // The seller's name follows the seller's code: without a code both columns are NULL, even if a
    // name came in the request.
    funcoes::Parametros v{
        {QStringLiteral(":pEstacao"), r.estacao},
        {QStringLiteral(":pTurno"), r.turno},
        {QStringLiteral(":pNumero"), r.numeroCaixa},
        {QStringLiteral(":pData"), r.hoje},
        {QStringLiteral(":pHora"), r.hora},
        {QStringLiteral(":pCliente"), r.codigoCliente},
        {QStringLiteral(":pNomeCliente"), r.nomeCliente},
        {QStringLiteral(":pVendedor"), opcionalRecebe(r.codigoVendedor)},
        {QStringLiteral(":pNomeVendedor"), r.codigoVendedor ? textoNuloRecebe(r.nomeVendedor) : textoNuloRecebe({})},
        {QStringLiteral(":pUsuario"), r.codigoUsuario},
        {QStringLiteral(":pNomeUsuario"), r.nomeUsuario},
        {QStringLiteral(":pTotal"), moedaRecebe(p.total)},
        {QStringLiteral(":pJuros"), moedaRecebe(p.juros)},
        {QStringLiteral(":pDesconto"), moedaRecebe(p.desconto)},
        {QStringLiteral(":pDinheiro"), moedaRecebe(p.dinheiro)},
        {QStringLiteral(":pChequeBom"), moedaRecebe(p.chequeBom)},
        {QStringLiteral(":pChequePre"), moedaRecebe(p.chequePre)},
        {QStringLiteral(":pCartao"), moedaRecebe(p.cartao)},
        {QStringLiteral(":pTicket"), moedaRecebe(p.ticket)},
        {QStringLiteral(":pOutros"), moedaRecebe(p.outros)},
        {QStringLiteral(":pDescricaoOutros"),
         p.descricaoOutros.isEmpty() ? QStringLiteral("Outros") : p.descricaoOutros.left(20)},
        {QStringLiteral(":pCredito"), moedaRecebe(c.creditoCompra)},
        {QStringLiteral(":pGerado"), moedaRecebe(c.creditoGerado)},
        {QStringLiteral(":pTroco"), moedaRecebe(c.troco)},
        {QStringLiteral(":pTipoCartao"), comCartao ? textoNuloRecebe(p.tipoCartao) : textoNuloRecebe({})},
        {QStringLiteral(":pTipoCredito"), comCartao ? textoNuloRecebe(p.tipoCartaoCredito) : textoNuloRecebe({})},
        {QStringLiteral(":pDescricaoCartao"), comCartao ? textoNuloRecebe(p.descricaoCartao) : textoNuloRecebe({})},
        {QStringLiteral(":pBandeira"), comCartao ? textoNuloRecebe(p.bandeira) : textoNuloRecebe({})},
        {QStringLiteral(":pSemJuros"), moedaRecebe(s.nominal)},
        {QStringLiteral(":pJuroRecebimento"), moedaRecebe(s.recebido - s.nominal + s.juros)},
        {QStringLiteral(":pAntecipacao"), comCartao && p.antecipacao ? QStringLiteral("S") : QStringLiteral("N")}};
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO caimov1 (estacao, turno, numero, data, hora, operacao, codigo_cliente, nome_cliente, "
                       "codigo_vendedor, nome_vendedor, codigo_usuario, nome_usuario, total, juros, desconto, dinheiro, "
                       "cheque_bom, cheque_pre, cartao, ticket, outros, estornado, descricao_outros, credito_compra, "
                       "credito_compra_gerado, troco, tipo_cartao, tipo_cartao_credito, descricao_cartao, bandeira, "
                       "total_sem_juros, juro_recebimento, antecipacao) VALUES (:pEstacao, :pTurno, :pNumero, :pData, "
                       ":pHora, 'R', :pCliente, :pNomeCliente, :pVendedor, :pNomeVendedor, :pUsuario, :pNomeUsuario, "
                       ":pTotal, :pJuros, :pDesconto, :pDinheiro, :pChequeBom, :pChequePre, :pCartao, :pTicket, "
                       ":pOutros, 'N', :pDescricaoOutros, :pCredito, :pGerado, :pTroco, :pTipoCartao, :pTipoCredito, "
                       ":pDescricaoCartao, :pBandeira, :pSemJuros, :pJuroRecebimento, :pAntecipacao) RETURNING "
                       "lancamento"),
        v);
    // An INSERT of one VALUES row returns exactly one row, but the query still has to be moved
    // onto it before value() can be read.
    q.next();
    return q.value(0).toInt();
}

// One caimov4 row per card instalment. An empty list writes nothing and is no error.
void inserirParcelasCartao(QSqlDatabase db, int lancamento, const Pagamento& p)
{
    for (const auto& parcela : p.parcelasCartao)
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caimov4 (lancamento, vencimento, valor) VALUES (:pLanc, "
                                           ":pVenc, :pValor)"),
                            {{QStringLiteral(":pLanc"), lancamento},
                             {QStringLiteral(":pVenc"), parcela.vencimento},
                             {QStringLiteral(":pValor"), moedaRecebe(parcela.valor)}},
                            db);
}

// One caimov5 row per cheque instalment. Bank data left untyped are stored as NULL, and dados
// records as 'S' or 'N' whether the cheque's data were confirmed, so an instalment can be posted
// before its cheque is filled in.
void inserirParcelasCheque(QSqlDatabase db, int lancamento, const Pagamento& p)
{
    for (const auto& c : p.parcelasCheque)
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO caimov5 (lancamento, vencimento, valor, comp, numero_banco, agencia, nome_banco, "
                           "c1, numero_conta, c2, numero_cheque, serie, c3, titular, nome_cliente, cpf_cnpj_titular, "
                           "telefone_titular, cpf_cnpj_cliente, telefone_cliente, celular_cliente, celular_titular, obs, "
                           "dados) VALUES (:pLanc, :pVenc, :pValor, :pComp, :pBanco, :pAgencia, :pNomeBanco, :pC1, "
                           ":pConta, :pC2, :pCheque, :pSerie, :pC3, :pTitular, :pNomeCliente, :pCpfTitular, "
                           ":pTelTitular, :pCpfCliente, :pTelCliente, :pCelCliente, :pCelTitular, :pObs, :pDados)"),
            {{QStringLiteral(":pLanc"), lancamento},
             {QStringLiteral(":pVenc"), c.vencimento},
             {QStringLiteral(":pValor"), moedaRecebe(c.valor)},
             {QStringLiteral(":pComp"), opcionalRecebe(c.comp)},
             {QStringLiteral(":pBanco"), opcionalRecebe(c.numeroBanco)},
             {QStringLiteral(":pAgencia"), opcionalRecebe(c.agencia)},
             {QStringLiteral(":pNomeBanco"), textoNuloRecebe(c.nomeBanco)},
             {QStringLiteral(":pC1"), opcionalRecebe(c.c1)},
             {QStringLiteral(":pConta"), opcionalRecebe(c.numeroConta)},
             {QStringLiteral(":pC2"), opcionalRecebe(c.c2)},
             {QStringLiteral(":pCheque"), opcionalRecebe(c.numeroCheque)},
             {QStringLiteral(":pSerie"), textoNuloRecebe(c.serie)},
             {QStringLiteral(":pC3"), opcionalRecebe(c.c3)},
             {QStringLiteral(":pTitular"), textoNuloRecebe(c.titular)},
             {QStringLiteral(":pNomeCliente"), textoNuloRecebe(c.nomeCliente)},
             {QStringLiteral(":pCpfTitular"), textoNuloRecebe(c.cpfCnpjTitular)},
             {QStringLiteral(":pTelTitular"), textoNuloRecebe(c.telefoneTitular)},
             {QStringLiteral(":pCpfCliente"), textoNuloRecebe(c.cpfCnpjCliente)},
             {QStringLiteral(":pTelCliente"), textoNuloRecebe(c.telefoneCliente)},
             {QStringLiteral(":pCelCliente"), textoNuloRecebe(c.celularCliente)},
             {QStringLiteral(":pCelTitular"), textoNuloRecebe(c.celularTitular)},
             {QStringLiteral(":pObs"), textoNuloRecebe(c.obs)},
             {QStringLiteral(":pDados"), c.dados ? QStringLiteral("S") : QStringLiteral("N")}},
            db);
}

// Spreads the discount over the marked titles and settles each one with its share. Both loops must
// keep the same filter and order, because a title's share is found only by its position among the
// marked ones.
void baixarTitulos(QSqlDatabase db, int lancamento, const PedidoRecebimento& r)
{
    std::vector<Currency> valores;
    for (const auto& t : r.titulos)
        if (t.marca == u'T' || t.marca == u'P') valores.push_back(Financeiro::ValorDaLinha(t));
    const auto descontos = Financeiro::RateiaDesconto(valores, r.pagamento.desconto, r.pagamento.total);
    int flag = 0;
    for (const auto& t : r.titulos) {
        if (t.marca != u'T' && t.marca != u'P') continue;
        const Financeiro::LinhaRecebimento linha{lancamento, r.numeroCaixa, r.estacao, r.hoje, flag + 1,
                                                 descontos[static_cast<size_t>(flag)]};
        Financeiro::BaixarTitulo(db, t, r.tipoRecParc, linha);
        ++flag;
    }
}

// Writes the cheques declared in the cheque entry, which are separate from the instalments of
// caimov5.
void inserirCheques(QSqlDatabase db, int lancamento, const PedidoRecebimento& r)
{
    // Without a pre-dated amount, declared cheques still in the request are ignored. The amount is
    // rounded first, so 0.004 counts as nothing.
    if (r.pagamento.chequePre.roundTo(2) <= Currency()) return;
    for (const auto& c : r.pagamento.cheques) {
        const funcoes::Parametros v{{QStringLiteral(":pLanc"), lancamento},
                                    {QStringLiteral(":pNumero"), r.numeroCaixa},
                                    {QStringLiteral(":pHoje"), r.hoje},
                                    {QStringLiteral(":pTitular"), c.titular.left(45)},
                                    {QStringLiteral(":pCpf"), textoNuloRecebe(c.cpfCnpj.left(20))},
                                    {QStringLiteral(":pBanco"), opcionalRecebe(c.banco)},
                                    {QStringLiteral(":pAgencia"), opcionalRecebe(c.agencia)},
                                    {QStringLiteral(":pConta"), opcionalRecebe(c.conta)},
                                    {QStringLiteral(":pCheque"), opcionalRecebe(c.cheque)},
                                    {QStringLiteral(":pValor"), moedaRecebe(c.valor)},
                                    {QStringLiteral(":pDataPre"), c.dataPre}};
        // One statement writes both rows, because the link needs the key generated for the cheque.
        // Two different lancamento values meet in caimov3: :pLanc is the receipt's, while
        // ch.lancamento, stored as lanc_cheque, is the cheque's own. The shared columns are read
        // back from ch, so the two rows agree.
        funcoes::ExecuteSQL(
            QStringLiteral("WITH ch AS (INSERT INTO cheques_pre (emissao, titular, cpf_cnpj, banco, agencia, conta, "
                           "cheque, valor, data_pre, baixado) VALUES (:pHoje, :pTitular, :pCpf, :pBanco, :pAgencia, "
                           ":pConta, :pCheque, :pValor, :pDataPre, 'N') RETURNING *) INSERT INTO caimov3 (lancamento, "
                           "numero, data, titular, cpf_cnpj, banco, agencia, conta, cheque, valor, data_pre, "
                           "lanc_cheque) SELECT :pLanc, :pNumero, ch.emissao, ch.titular, ch.cpf_cnpj, ch.banco, "
                           "ch.agencia, ch.conta, ch.cheque, ch.valor, ch.data_pre, ch.lancamento FROM ch"),
            v, db);
    }
}

// Runs for each receipt, even one that moves no credit, because it also stamps the date of the
// last payment.
void atualizarCliente(QSqlDatabase db, const PedidoRecebimento& r, const CreditoRecebimento& c)
{
    QSqlQuery q(db);
    // Has the driver hand back the numeric as text, so the sign test below sees the exact value.
    // It must be set before the query is executed.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The change is added to whatever the row holds now, not to the balance the dialog showed, so
    // credit granted or spent in between is not overwritten.
    funcoes::Executa(q,
                     QStringLiteral("UPDATE clientes SET ultimo_pagto = :nData, credito_compra = "
                                    "COALESCE(credito_compra, 0) + CAST(:wCC AS numeric) WHERE codigo = :nCod RETURNING "
                                    "credito_compra"),
                     {{QStringLiteral(":nData"), r.hoje},
                      {QStringLiteral(":wCC"), moedaRecebe(c.variacaoCliente)},
                      {QStringLiteral(":nCod"), r.codigoCliente}});
    // Example: 50.00 of credit was shown and used, but 30.00 of it has since been spent elsewhere;
    // 20.00 - 50.00 = -30.00, and the exception undoes the receipt. A receipt that moves no credit
    // is not tested, so a balance that was already negative does not stop the customer from
    // paying.
    if (q.next() && !c.variacaoCliente.isZero() && Currency::fromString(q.value(0).toString()).isNegative())
        throw Financeiro::ETituloAlterado(kCreditoInsuficiente);
}

}  // namespace

// The question makes sense only when credit was used and there is change to give back.
// CreditoDoRecebimento tests this again, so a Yes in the request has no effect on a receipt where
// the question does not apply.
bool PerguntaCreditoTroco(const Pagamento& p)
{
    return p.usarCreditoCompra && p.creditoCompra > Currency() && p.troco > Currency();
}

// Example: credit 50.00 used with change of 20.00. With Yes the header gets creditoCompra 30.00,
// creditoGerado 20.00 and troco 0.00, and the customer's balance moves by -30.00. With No it gets
// 50.00, 0.00 and 20.00, and the balance moves by -50.00.
CreditoRecebimento CreditoDoRecebimento(const Pagamento& p, bool gerarCreditoComTroco)
{
    CreditoRecebimento c;
    c.troco = p.troco;
    // Without credit in the payment the change stays cash and the other figures stay zero, so the
    // customer's balance is not touched.
    if (!(p.usarCreditoCompra && p.creditoCompra > Currency())) return c;
    // The customer's whole credit went into the payment; with Yes the change becomes the new credit.
    c.creditoCompra = p.creditoCompra;
    c.variacaoCliente = -p.creditoCompra;
    if (PerguntaCreditoTroco(p) && gerarCreditoComTroco) {
        c.creditoCompra = p.creditoCompra - p.troco;
        c.creditoGerado = p.troco;
        c.variacaoCliente += p.troco;
        // The change now lives on as credit, so it must not also be recorded as money handed back.
        c.troco = Currency();
    }
    return c;
}

const QString kRecebimentoSemGerente =
    QStringLiteral("Usuário não tem permissão para efetuar Baixa na conta do cliente! informe o Gerente!");

// A receipt that takes in nothing needs no release, even at a station that asks for one.
bool RecebimentoPedeGerente(const UFuncoesCaixa::LinhaParametros& parametros, Currency recebido)
{
    return parametros.Logico(QStringLiteral("pedir_senha_recebimento_conta")) && recebido > Currency();
}

bool DescontoPedeGerente(const UFuncoesCaixa::LinhaParametros& parametros, Currency subTotal, Currency desconto)
{
    const QVariant permitido = parametros.Valor(QStringLiteral("total_desconto_permitido"));
    // Only an unset parameter falls back to 10%. A stored 0 is a real limit, and any discount then
    // needs the manager.
    const Currency porc = permitido.isNull() ? Currency::fromInt(10) : UFuncoesCaixa::Moeda(permitido);
    // The limit itself is still allowed: at 10% of 200.00 a discount of 20.00 passes and 20.01
    // needs a release. The first test keeps a zero discount from asking when subTotal is negative.
    return desconto > Currency() && desconto > subTotal * porc / 100;
}

namespace {

// A missing session is a refusal. A session that is present must also belong to a manager
// according to the database at posting time.
bool liberadoPorGerente(const std::optional<platform::SessaoUsuario>& s, QSqlDatabase db)
{
    return s && UFuncoesUsuarios::EhGerente(*s, db);
}

// The releases' rows of the manager log, in the receipt's transaction: written when it is posted.
void registrarLiberacoes(QSqlDatabase db, const PedidoRecebimento& r, bool conta, bool desconto)
{
    // Built from the date and time of the request, so the log rows carry the same moment as the
    // cash header.
    const QDateTime agora(r.hoje, r.hora);
    // The log names the user as code and login, as in "12-CAIXA". Without a session it uses the
    // code and name given in the request.
    const QString usuario = r.sessao ? QString::number(r.sessao->Id()) + u'-' + r.sessao->Login()
                                     : QString::number(r.codigoUsuario) + u'-' + r.nomeUsuario;
    // The optional manager sessions are read here without a test. That holds only because
    // RecebeConta has already refused a receipt whose flag is set without a valid release, so the
    // flags passed in must be the ones it checked.
    if (desconto)
        UFuncoesUsuarios::LogGerente(usuario, r.pagamento.gerenteDesconto->Login(), r.hoje, agora,
                                     QStringLiteral("Recebimento de Contas - Desconto"),
                                     QStringLiteral("Efetuar Desconto no Recebimento de Contas"), db);
    if (conta)
        UFuncoesUsuarios::LogGerente(usuario, r.gerente->Login(), r.hoje, agora, QStringLiteral("RECEBIMENTO DE CONTAS"),
                                     QStringLiteral("RECEBER CONTA DE CLIENTE"), db);
}

}  // namespace

int RecebeConta(QSqlDatabase db, const PedidoRecebimento& r)
{
    const CreditoRecebimento credito = CreditoDoRecebimento(r.pagamento, r.gerarCreditoComTroco);
    const SomasRecebe somas = somasDosTitulos(r.titulos);
    // the releases the windows ask for, checked again where the receipt is posted
    const auto parametros = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db, r.estacao);
    // The amount received, not the payment's total, decides both releases. It counts a fully paid
    // title at its current value with interest and a partly paid one at the part paid.
    const bool pedeConta = RecebimentoPedeGerente(parametros, somas.recebido);
    const bool pedeDesconto = DescontoPedeGerente(parametros, somas.recebido, r.pagamento.desconto);
    // Both refusals come before the register is locked and the transaction begins, so they leave
    // nothing to undo.
    if (pedeConta && !liberadoPorGerente(r.gerente, db)) throw UFuncoesCaixa::ECaixa(kRecebimentoSemGerente);
    if (pedeDesconto && !liberadoPorGerente(r.pagamento.gerenteDesconto, db))
        throw UFuncoesCaixa::ECaixa(QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoGerente));
    // Lives outside the transaction because the check after a doubtful commit also needs it.
    int lancamento = 0;
    // Declared before the transaction and kept to the end of the function, so the object outlives
    // the commit and the check that may follow it.
    const UFuncoesCaixa::BloqueioCaixa bloqueio(db, UFuncoesCaixa::BloqueioCaixa::Registro, r.numeroCaixa, true);
    // a receipt whose commit's answer was lost is read back by its header, which only it wrote
    funcoes::EmTransacaoConferida(db, [&] {
        // FOR SHARE lets other receipts hold the same row at once but makes an update of it wait,
        // so the register cannot change state between this check and the commit.
        UFuncoesCaixa::registroAberto(db, r.numeroCaixa, r.estacao, QStringLiteral("FOR SHARE"));
        // The titles are locked and compared before the first write, so a title changed since it
        // was shown stops the receipt before a header exists.
        Financeiro::TravarTitulos(db, r.titulos, r.codigoCliente);
        travarCliente(db, r.codigoCliente);
        lancamento = inserirCabecalho(db, r, credito, somas);
        // This switch covers only the instalment rows of caimov4 and caimov5. Declared cheques are
        // written further down whatever its value.
        if (r.controlarCartoes) {
            if (r.pagamento.cartao > Currency()) inserirParcelasCartao(db, lancamento, r.pagamento);
            if (r.pagamento.chequePre > Currency()) inserirParcelasCheque(db, lancamento, r.pagamento);
        }
        baixarTitulos(db, lancamento, r);
        inserirCheques(db, lancamento, r);
        atualizarCliente(db, r, credito);
        // Logged inside the transaction, so a receipt that is rolled back leaves no release in the
        // manager log.
        registrarLiberacoes(db, r, pedeConta, pedeDesconto);
    }, [&] {
        // A lancamento still at zero means the header was never inserted, so there is nothing to
        // look for. Otherwise the row's presence shows that the commit went through, since a
        // rolled back header is not visible.
        return lancamento > 0 &&
               funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM caimov1 WHERE lancamento = :pL)"),
                                 {{QStringLiteral(":pL"), lancamento}}, db)
                   .toBool();
    });
    return lancamento;
}

QString ConferirDocumentoTitular(const QString& cpfCnpj)
{
    // Punctuation is dropped before counting, so "12.345.678/0001" counts 12 digits and is judged
    // as a CNPJ. The original text is kept for the test of its characters, because a letter typed
    // among the digits would otherwise disappear unnoticed.
    const QString digitos = funcoes::RetornaSomenteNumeros(cpfCnpj);
    const QString texto = cpfCnpj.trimmed();
    // only digits and the usual marks: any other character makes the number invalid
    const bool soMarcas = std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return c.isDigit() || c == u'.' || c == u'-' || c == u'/' || c == u' ';
    });
    if (digitos.size() > 11)
        return soMarcas && funcoes::ValidaCNPJ(digitos) ? QString() : QStringLiteral("CNPJ do Titular inválido, Verifique!");
    return soMarcas && funcoes::ValidaCPF(digitos) ? QString() : QStringLiteral("CPF do Titular inválido, Verifique!");
}

const QString kChequeNaoCadastrado = QStringLiteral("Cheque não cadastrado, Verifique!");
const QString kDiferencaChequesPre = QStringLiteral(
    "Existe Uma Diferença Entre O Valor Recebido Em Cheque Pré\r\nE O Total Dos Cheques Declarados Para Operação !\r\n"
    "Deseja Redeclarar Os Cheques ?");

namespace {

// A number of the cheque dialog: 0 is one not typed.
std::optional<int> numeroDigitado(int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; }

}  // namespace

void ChequesRecebimento::GerarParcelas(Currency chequePre, int quantidade, const QDate& hoje)
{
    // Cleared before the test, so an amount that rounds to zero or a count below one leaves an
    // empty list rather than the previous instalments.
    parcelas_.clear();
    if (chequePre.roundTo(2) <= Currency() || quantidade < 1) return;
    for (const auto& p : PagamentoVenda::ChequesPreDatados(chequePre, quantidade, hoje)) {
        PagamentoVenda::ChequePagamento c;
        c.vencimento = p.vencimento;
        c.valor = p.valor;
        parcelas_.push_back(c);
    }
}

// Leaves the arithmetic to EditaCheque, which works on plain instalments. Only the resulting
// values are copied back, so due dates and cheque data already typed survive the edit.
bool ChequesRecebimento::EditarValor(int indice, Currency valor)
{
    std::vector<PagamentoVenda::Parcela> ps;
    for (const auto& c : parcelas_) ps.push_back({c.vencimento, c.valor, 0});
    const PagamentoVenda::Edicao e = PagamentoVenda::EditaCheque(ps, indice, valor);
    // Nothing has been written to parcelas_ yet, so a refusal leaves the list as it was.
    if (!e.recusa.isEmpty()) {
        interlocutor().aviso(e.recusa);
        return false;
    }
    for (size_t i = 0; i < parcelas_.size() && i < e.parcelas.size(); ++i) parcelas_[i].valor = e.parcelas[i].valor;
    return true;
}

// An empty list also gives -1, so that answer does not prove there are cheques.
int ChequesRecebimento::PrimeiraSemDados() const
{
    for (size_t i = 0; i < parcelas_.size(); ++i)
        if (!parcelas_[i].dados) return static_cast<int>(i);
    return -1;
}

void ChequesRecebimento::CadastrarCheque(int indice, const PagamentoVenda::ChequePagamento& dados, bool completo)
{
    PagamentoVenda::CadastrarChequeNaLista(parcelas_, indice, dados, completo);
}

// Returns a filled-in copy for the window to show. The stored instalment does not change until the
// data come back through ConfirmarCheque or CadastrarCheque.
PagamentoVenda::ChequePagamento ChequesRecebimento::PrepararCheque(int indice)
{
    // An index outside the list gives an empty cheque instead of an error.
    if (indice < 0 || indice >= static_cast<int>(parcelas_.size())) return {};
    PagamentoVenda::ChequePagamento c = parcelas_[static_cast<size_t>(indice)];
    if (indice > 0 && c.titular.trimmed().isEmpty()) {
        // the next cheque of one book: bank, account and holder as the first, its own number typed
        PagamentoVenda::ChequePagamento primeiro = parcelas_.front();
        // These three belong to the instalment and not to the cheque book. Without restoring
        // dados, this instalment would take over the first one's confirmed state.
        primeiro.vencimento = c.vencimento;
        primeiro.valor = c.valor;
        primeiro.dados = c.dados;
        c = primeiro;
    }
    const bool semTitular = c.titular.trimmed().isEmpty(), semCliente = c.nomeCliente.trimmed().isEmpty();
    // When both names are present, the customer's record is not read.
    if (!semTitular && !semCliente) return c;
    QSqlQuery q(db_);
    funcoes::Executa(q,
                     QStringLiteral("SELECT nome, cpf, cnpj, celular, telefone, pessoa FROM clientes WHERE codigo = :wCOD"),
                     {{QStringLiteral(":wCOD"), codigoCliente_}});
    if (!q.next()) return c;
    const QString nome = q.value(0).toString().trimmed().left(60);
    // A natural person (pessoa "F") is identified by the CPF; any other value, an empty one
    // included, takes the CNPJ column.
    const QString documento =
        (q.value(5).toString().trimmed().toUpper() == QLatin1String("F") ? q.value(1) : q.value(2)).toString().trimmed().left(25);
    const QString celular = q.value(3).toString().trimmed().left(15), telefone = q.value(4).toString().trimmed().left(15);
    // Holder and customer are filled independently, each as a whole group. A holder typed by hand
    // keeps its own document and phones while the customer's side still comes from the record.
    if (semTitular) {
        c.titular = nome;
        c.telefoneTitular = telefone;
        c.celularTitular = celular;
        c.cpfCnpjTitular = documento;
    }
    if (semCliente) {
        c.nomeCliente = nome;
        c.telefoneCliente = telefone;
        c.celularCliente = celular;
        c.cpfCnpjCliente = documento;
    }
    return c;
}

bool ChequesRecebimento::ConfirmarCheque(int indice, const PagamentoVenda::ChequePagamento& dados,
                                         PagamentoVenda::CampoCheque* campo)
{
    using PagamentoVenda::CampoCheque;
    // Shows the message, reports the field when the caller asked for it, and returns false so that
    // each check can return its result directly. Only the first failing check is reported.
    const auto recusa = [this, campo](const QString& texto, CampoCheque c) {
        interlocutor().alerta(texto);
        if (campo) *campo = c;
        return false;
    };
    if (dados.titular.trimmed().isEmpty())
        return recusa(QStringLiteral("Nome do Titular não foi preenchido!"), CampoCheque::Titular);
    if (dados.cpfCnpjTitular.trimmed().isEmpty())
        return recusa(QStringLiteral("CPF/CNPJ não foi preenchido!"), CampoCheque::CpfCnpjTitular);
    if (!dados.vencimento.isValid()) return recusa(QStringLiteral("Vencimento não foi preenchido!"), CampoCheque::Vencimento);
    // Comes after the test for a blank, so an empty document gets the message about filling it in
    // and not the one about an invalid number.
    if (const QString m = ConferirDocumentoTitular(dados.cpfCnpjTitular); !m.isEmpty())
        return recusa(m, CampoCheque::CpfCnpjTitular);
    if (campo) *campo = CampoCheque::Nenhum;
    // Reached only after all checks have passed, so a refused cheque never alters the list.
    CadastrarCheque(indice, dados, true);
    return true;
}

bool ChequesRecebimento::IncluirDeclarado(const ChequeDeclarado& c, CampoDeclarado* campo)
{
    const auto recusa = [this, campo](const char* texto, CampoDeclarado onde) {
        interlocutor().alerta(QString::fromUtf8(texto));
        if (campo) *campo = onde;
        return false;
    };
    if (!declarados_.empty()) return recusa("Apenas 1 cheque pode ser incluido !", CampoDeclarado::Titular);
    if (c.titular.trimmed().isEmpty()) return recusa("Nome Do Titular não Foi informado !", CampoDeclarado::Titular);
    // Rounded before the comparison, so 0.004 is refused as zero while 0.01 is accepted.
    if (c.valor.roundTo(2) <= Currency()) return recusa("Valor inválido !", CampoDeclarado::Valor);
    if (!c.dataPre.isValid()) return recusa("Data Pré não Foi informada !", CampoDeclarado::DataPre);
    // The caller's cheque stays as typed; the copy is trimmed, put in capitals and cut to 45 and
    // 20 characters, the same lengths inserirCheques applies.
    ChequeDeclarado d = c;
    d.titular = d.titular.trimmed().toUpper().left(45);
    d.cpfCnpj = d.cpfCnpj.trimmed().toUpper().left(20);
    declarados_.push_back(d);
    if (campo) *campo = CampoDeclarado::Nenhum;
    return true;
}

void ChequesRecebimento::ExcluirDeclarado(int indice)
{
    // An index outside the list, such as -1 for no selected row, is ignored.
    if (indice >= 0 && indice < static_cast<int>(declarados_.size()))
        declarados_.erase(declarados_.begin() + indice);
}

// Sums the declared cheques only, not the instalments. The result is zero when none is declared.
Currency ChequesRecebimento::TotalDeclarado() const
{
    Currency t;
    for (const auto& d : declarados_) t += d.valor;
    return t;
}

// Converts the typed cheques to the form inserirParcelasCheque binds. A number of zero becomes an
// absent value and so NULL in the table, and texts are cut to fixed lengths here because that
// insert does not shorten them.
std::vector<ParcelaCheque> ChequesRecebimento::ParcelasDoPagamento() const
{
    std::vector<ParcelaCheque> r;
    for (const auto& c : parcelas_) {
        ParcelaCheque p;
        p.vencimento = c.vencimento;
        p.valor = c.valor;
        p.comp = numeroDigitado(c.comp);
        p.numeroBanco = numeroDigitado(c.numeroBanco);
        p.agencia = numeroDigitado(c.agencia);
        p.c1 = numeroDigitado(c.c1);
        p.numeroConta = numeroDigitado(c.numeroConta);
        p.c2 = numeroDigitado(c.c2);
        p.numeroCheque = numeroDigitado(c.numeroCheque);
        p.c3 = numeroDigitado(c.c3);
        p.nomeBanco = c.nomeBanco.left(20);
        p.serie = c.serie.left(5);
        p.titular = c.titular.left(60);
        p.nomeCliente = c.nomeCliente.left(60);
        p.cpfCnpjTitular = c.cpfCnpjTitular.left(25);
        p.telefoneTitular = c.telefoneTitular.left(15);
        p.celularTitular = c.celularTitular.left(15);
        p.cpfCnpjCliente = c.cpfCnpjCliente.left(25);
        p.telefoneCliente = c.telefoneCliente.left(15);
        p.celularCliente = c.celularCliente.left(15);
        p.obs = c.obs.left(200);
        p.dados = c.dados;
        r.push_back(p);
    }
    return r;
}

}  // namespace RecebimentoConta
