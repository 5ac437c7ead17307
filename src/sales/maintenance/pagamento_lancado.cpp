/*
 * Loads the payment of a stored sale into memory, lets it be changed while the sale is not posted,
 * and writes it back in one transaction. Abrir fills the object from vendas1 and its instalment,
 * card and cheque rows, the setters change only memory, and Confirmar checks the whole and saves
 * it. A text signature of the stored payment, taken on opening and compared under a lock before
 * writing, detects a change made elsewhere. Three flags record which child rows were touched, so
 * that the others are left alone. On a posted sale the setters do nothing.
 */
#include "sales/maintenance/pagamento_lancado.h"

#include "platform/pg/pgdireto.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/print/registro.h"
#include "sales/screen/totais_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

namespace UFuncoesVendas {

using namespace PagamentoVenda;

namespace {

QString Pl(const char* t) { return QString::fromUtf8(t); }
pgdireto::Valor MoedaPl(Currency c) { return c.toString(2); }
pgdireto::Valor TextoPl(const QString& v) { return v.isEmpty() ? pgdireto::Valor() : pgdireto::Valor(v); }

// What the payment's confirmation writes over, as text: the header's payment and totals (its row
// locked when `travar`) and its instalment, card and cheque rows.
QString AssinaturaPagamento(QSqlDatabase db, const pgdireto::Valor& n, bool travar, QString* lancado = nullptr)
{
    // Each read below adds its rows to this text, so two equal signatures mean the same stored
    // payment. The lock covers the header row only, and it is held until the transaction ends.
    QString a;
    const Registro v = Registro::Primeiro(
        db, Pl("SELECT COALESCE(lancado, 'N') AS lancado, tipo, sub_total, desconto, juros, total, dinheiro, cheque_bom, "
               "cheque_pre, cartao, ticket, outros, vale_compra, troco, tipo_cartao, bandeira, tipo_cartao_credito, "
               "descricao_cartao, antecipacao, descricao FROM vendas1 WHERE numero = $1::integer") +
                (travar ? Pl(" FOR UPDATE") : QString()),
        {n}, &a);
    if (lancado) *lancado = v.Texto(Pl("lancado")).trimmed().toUpper();
    // The order by pk is what keeps the text stable: rows coming back in another order would look
    // like a change. SELECT * brings in every column, even those this dialog does not edit.
    for (const char* t : {"vendas3", "vendas4", "vendas5"})
        Registro::Ler(db, Pl("SELECT * FROM ") + QLatin1String(t) + Pl(" WHERE numero = $1::integer ORDER BY pk"), {n}, &a);
    return a;
}

}  // namespace

std::optional<PagamentoLancado> PagamentoLancado::Abrir(QSqlDatabase db, int numero, int estacao)
{
    const pgdireto::Valor n = QString::number(numero);
    // read before the values: a change between the two is then taken as a change since opening
    const QString assinatura = AssinaturaPagamento(db, n, false);
    const Registro v = Registro::Primeiro(
        db, Pl("SELECT COALESCE(tipo, 'V') AS tipo, COALESCE(lancado, 'N') AS lancado, emissao, COALESCE(codigo_cliente, 0) "
               "AS codigo_cliente, nome_cliente, COALESCE(sub_total, 0) AS sub_total, COALESCE(desconto, 0) AS desconto, "
               "COALESCE(juros, 0) AS juros, COALESCE(total, 0) AS total, dinheiro, cheque_bom, cheque_pre, cartao, ticket, "
               "outros, vale_compra, tipo_cartao, bandeira, tipo_cartao_credito, descricao_cartao, antecipacao, descricao, "
               "COALESCE(boleto, 'N') AS boleto, "
               "(SELECT COALESCE(SUM(COALESCE(desconto, 0)), 0) FROM vendas2 WHERE codigo_produto > 0 AND numero = "
               "$1::integer) AS descontos_itens FROM vendas1 WHERE numero = $1::integer"),
        {n});
    // No such sale: the caller gets nullopt instead of an empty payment.
    if (!v.Existe()) return std::nullopt;
    PagamentoLancado p;
    p.db_ = db;
    p.assinatura_ = assinatura;
    p.numero_ = numero;
    p.estacao_ = estacao;
    // Everything but 'S' may be edited, and everything but 'V' in tipo is a sale on credit, so an
    // unknown letter opens as an editable credit sale.
    p.editavel_ = v.Texto(Pl("lancado")).trimmed().toUpper() != QLatin1String("S");
    p.prazo_ = v.Texto(Pl("tipo")).trimmed().toUpper() != QLatin1String("V");
    p.boleto_ = v.Texto(Pl("boleto")).trimmed().toUpper() == QLatin1String("S");
    p.emissao_ = v.Data(Pl("emissao"));
    p.codigoCliente_ = int(v.Inteiro(Pl("codigo_cliente")));
    p.nomeCliente_ = v.Texto(Pl("nome_cliente"));
    p.subTotal_ = v.Moeda(Pl("sub_total"));
    p.desconto_ = v.Moeda(Pl("desconto"));
    p.juros_ = v.Moeda(Pl("juros"));
    p.total_ = v.Moeda(Pl("total"));
    p.descontosItens_ = v.Moeda(Pl("descontos_itens"));
    // Pagos::coluna is asked with upper-case names and its answer is written through directly, so
    // a name added here must be one it knows.
    for (const char* c : {"dinheiro", "cheque_bom", "cheque_pre", "cartao", "ticket", "outros", "vale_compra"})
        *p.pagos_.coluna(QString::fromLatin1(c).toUpper()) = v.Moeda(Pl(c));
    p.usarValeCompra = p.pagos_.valeCompra > Currency();
    p.tipoCartao_ = v.Texto(Pl("tipo_cartao")).trimmed();
    p.bandeira_ = v.Texto(Pl("bandeira")).trimmed();
    p.tipoCartaoCredito_ = v.Texto(Pl("tipo_cartao_credito")).trimmed();
    p.descricaoCartao_ = v.Texto(Pl("descricao_cartao")).trimmed();
    // the anticipation is offered anew each time the dialog opens
    p.antecipacao_ = false;
    p.plano_ = v.Texto(Pl("descricao"));
    for (const Registro& r : Registro::Ler(db, Pl("SELECT vencimento, valor FROM vendas3 WHERE numero = $1::integer ORDER BY "
                                                   "vencimento, pk"),
                                           {n}))
        p.parcelas_.push_back({r.Data(Pl("vencimento")), r.Moeda(Pl("valor")), 0});
    // The entry is not marked in the table; it is recognised as a first instalment due on the day
    // of the sale. A sale of 10 March with instalments on 10 March and 10 April has an entry, one
    // starting on 10 April has none. This relies on the rows being read by due date.
    p.temEntrada_ = !p.parcelas_.empty() && p.parcelas_.front().vencimento == p.emissao_;
    for (const Registro& r : Registro::Ler(db, Pl("SELECT vencimento, valor FROM vendas4 WHERE numero = $1::integer ORDER BY "
                                                   "pk"),
                                           {n}))
        p.cartoes_.push_back({r.Data(Pl("vencimento")), r.Moeda(Pl("valor")), 0});
    for (const Registro& r : Registro::Ler(db, Pl("SELECT vencimento, valor, COALESCE(dados, 'N') AS dados, numero_banco, "
                                                   "agencia, numero_conta, numero_cheque, titular, cpf_cnpj_titular, "
                                                   "telefone_titular, comp, c1, c2, c3, serie, nome_banco, celular_titular, "
                                                   "nome_cliente, cpf_cnpj_cliente, telefone_cliente, celular_cliente, obs "
                                                   "FROM vendas5 WHERE numero = $1::integer ORDER BY pk"),
                                           {n})) {
        ChequePagamento c;
        c.vencimento = r.Data(Pl("vencimento"));
        c.valor = r.Moeda(Pl("valor"));
        c.dados = r.Texto(Pl("dados")).trimmed().toUpper() == QLatin1String("S");
        c.numeroBanco = int(r.Inteiro(Pl("numero_banco")));
        c.agencia = int(r.Inteiro(Pl("agencia")));
        c.numeroConta = int(r.Inteiro(Pl("numero_conta")));
        c.numeroCheque = int(r.Inteiro(Pl("numero_cheque")));
        c.titular = r.Texto(Pl("titular"));
        c.cpfCnpjTitular = r.Texto(Pl("cpf_cnpj_titular"));
        c.telefoneTitular = r.Texto(Pl("telefone_titular"));
        c.comp = int(r.Inteiro(Pl("comp")));
        c.c1 = int(r.Inteiro(Pl("c1")));
        c.c2 = int(r.Inteiro(Pl("c2")));
        c.c3 = int(r.Inteiro(Pl("c3")));
        c.serie = r.Texto(Pl("serie"));
        c.nomeBanco = r.Texto(Pl("nome_banco"));
        c.celularTitular = r.Texto(Pl("celular_titular"));
        c.nomeCliente = r.Texto(Pl("nome_cliente"));
        c.cpfCnpjCliente = r.Texto(Pl("cpf_cnpj_cliente"));
        c.telefoneCliente = r.Texto(Pl("telefone_cliente"));
        c.celularCliente = r.Texto(Pl("celular_cliente"));
        c.obs = r.Texto(Pl("obs"));
        p.cheques_.push_back(c);
    }
    // The count is not stored apart from the rows, so it is taken from them; Confirmar asks for it
    // when there is a pre-dated amount.
    p.quantidadeCheques_ = int(p.cheques_.size());
    p.planos_ = CarregarPlanos(db);
    p.parametrosCartao_ = CarregarParametrosCartao(db, estacao);
    // The one-row subselect on the left of the join guarantees a result even when the station has
    // no row in parametros_venda, so the cheque rule from parametros_caixa is still read.
    const Registro par = Registro::Primeiro(
        db, Pl("SELECT v.arredondar_valor, v.aplicar_juros, v.acima_prazo, v.tipo_juros, v.valor_juros, "
               "v.total_desconto_permitido, (SELECT obriga_cadastro_cheque FROM parametros_caixa WHERE estacao = "
               "$1::integer) AS obriga FROM (SELECT 1) um LEFT JOIN parametros_venda v ON v.estacao = $1::integer"),
        {QString::number(estacao)});
    const auto sim = [&](const char* c) { return par.Texto(Pl(c)).trimmed().toUpper() == QLatin1String("S"); };
    p.parametrosParcelas_.arredondarValor = sim("arredondar_valor");
    p.parametrosParcelas_.aplicarJuros = sim("aplicar_juros");
    p.parametrosParcelas_.acimaPrazo = int(par.Inteiro(Pl("acima_prazo")));
    const QString tj = par.Texto(Pl("tipo_juros")).trimmed().toUpper();
    p.parametrosParcelas_.tipoJuros = tj.isEmpty() ? QChar() : tj.at(0);
    p.parametrosParcelas_.valorJuros = par.Numero(Pl("valor_juros"));
    p.descontoPermitido_ = par.Numero(Pl("total_desconto_permitido"));
    p.obrigaCadastroCheque_ = sim("obriga");
    // Comes last because it needs the card amount, the card choices and the card parameters loaded
    // above.
    p.recalcularCartao();
    return p;
}

// coluna hands out a pointer that can be written through, so this const method asks a copy. An
// unknown column gives zero.
Currency PagamentoLancado::Valor(const QString& coluna) const
{
    Pagos c = pagos_;
    const Currency* v = c.coluna(coluna.toUpper());
    return v ? *v : Currency();
}

// In a cash sale the amounts paid are set against the total. On credit only the entry is due now,
// so they are set against the first instalment, or against zero when there is no entry.
Troco PagamentoLancado::TrocoAtual() const
{
    if (!prazo_) return CalculaTroco(pagos_, usarValeCompra, total_);
    const Currency entrada = temEntrada_ && !parcelas_.empty() ? parcelas_.front().valor : Currency();
    return CalculaEntrada(pagos_, usarValeCompra, entrada, Currency()).troco;
}

// An unknown column changes nothing. The other amounts are not adjusted, so the caller reads
// TrocoAtual again to see what is left.
void PagamentoLancado::DefinirValor(const QString& coluna, Currency valor)
{
    if (!editavel_) return;
    Currency* v = pagos_.coluna(coluna.toUpper());
    if (!v) return;
    *v = valor;
    // A card choice without a card amount would be saved with the sale, so it is dropped. The flag
    // is raised only if there were rows, which makes Confirmar delete them from vendas4.
    if (!(pagos_.cartao > Currency())) {
        tipoCartao_.clear();
        bandeira_.clear();
        tipoCartaoCredito_.clear();
        descricaoCartao_.clear();
        antecipacao_ = false;
        if (!cartoes_.empty()) cartoesMudaram_ = true;
        cartoes_.clear();
    }
    if (coluna.toUpper() == QLatin1String("CHEQUE_PRE")) {
        // On credit there is at most one such cheque, for the whole amount; in a cash sale the
        // amount is split by the chosen count.
        if (prazo_) {
            // the entry's cheque is one due on the sale day
            cheques_.clear();
            if (valor > Currency()) {
                ChequePagamento c;
                c.vencimento = emissao_;
                c.valor = valor;
                cheques_.push_back(c);
            }
            chequesMudaram_ = true;
        } else if (!(valor > Currency())) {
            quantidadeCheques_ = 0;
            if (!cheques_.empty()) chequesMudaram_ = true;
            cheques_.clear();
        } else if (quantidadeCheques_ > 0) {
            // The new amount is split again over the same count. Going from 300.00 to 330.00 with
            // three cheques builds three new ones adding up to 330.00, and the bank details
            // registered on the old ones are lost.
            DefinirQuantidadeCheques(quantidadeCheques_);
        }
    }
    recalcularCartao();
}

// A sub-total of 200.00 with interest of 10.00 and a discount of 15.00 gives 195.00. The
// instalments are not rebuilt: after a change of discount or interest on a credit sale the plan
// has to be chosen again, or Confirmar refuses the sum.
void PagamentoLancado::recalcularTotal() { total_ = subTotal_ + juros_ - desconto_; }

void PagamentoLancado::DefinirDesconto(Currency desconto)
{
    if (!editavel_) return;
    // The tests run from cheap to costly, so a manager is asked for only when the discount is
    // above what is allowed. A refusal sets the discount to zero; it does not bring back the
    // previous one.
    if (desconto > Currency() &&
        DescontoPrecisaGerente(subTotal_, descontosItens_, juros_, descontoPermitido_, desconto) &&
        !UFuncoesUsuarios::VerficaUsuarioGerente())
        desconto = Currency();
    desconto_ = desconto;
    recalcularTotal();
}

void PagamentoLancado::DefinirJuros(Currency juros)
{
    if (!editavel_) return;
    juros_ = juros;
    recalcularTotal();
}

QStringList PagamentoLancado::Planos() const
{
    QStringList r;
    for (const Plano& p : planos_) r << p.descricao;
    return r;
}

bool PagamentoLancado::EscolherPlano(const QString& descricao)
{
    if (!editavel_) return false;
    const Plano* achado = EncontraPlano(planos_, descricao);
    if (!achado) return false;
    // A copy, because the cut below must not shorten the plan kept in planos_.
    Plano p = *achado;
    // this dialog offers at most twelve instalments
    for (size_t i = 12; i < p.parc.size(); ++i) p.parc[i] = 0;
    plano_ = p.descricao;
    // The base is worked out again instead of taken from total_, which may already hold the result
    // of another plan. If a first plan turned 100.00 into 110.00, the second one still starts from
    // 100.00.
    const Parcelamento pp = CalculaParcelas(p, subTotal_ + juros_ - desconto_, emissao_, parametrosParcelas_);
    parcelas_ = pp.parcelas;
    temEntrada_ = pp.temEntrada;
    total_ = pp.total;
    parcelasMudaram_ = true;
    return true;
}

void PagamentoLancado::DefinirCartao(const QString& tipo, const QString& bandeira, const QString& tipoCredito,
                                     const QString& descricao, bool antecipacao)
{
    if (!editavel_) return;
    tipoCartao_ = tipo;
    bandeira_ = bandeira;
    // Each choice holds only under the one before it: the credit type needs 'C', the description
    // needs credit type 'P', and the anticipation needs a cash sale. Type 'D' passed with 'P' and
    // a description keeps neither.
    tipoCartaoCredito_ = tipo == QLatin1String("C") ? tipoCredito : QString();
    descricaoCartao_ = tipoCartaoCredito_ == QLatin1String("P") ? descricao : QString();
    antecipacao_ = !prazo_ && antecipacao;
    recalcularCartao();
}

void PagamentoLancado::recalcularCartao()
{
    // Reset first, so every early return below leaves zero and no amount of an earlier choice.
    totalRecebeCartao_ = Currency();
    if (!(pagos_.cartao > Currency()) || tipoCartao_.isEmpty() || prazo_) return;
    // a card in instalments keeps the rows it has: choosing a count builds none here
    if (tipoCartaoCredito_ == QLatin1String("P")) return;
    // Without a brand the index is looked up for 'O'. Any type other than 'C' is reckoned as
    // debit.
    const int b = IndiceBandeira(bandeira_.isEmpty() ? QChar(u'O') : bandeira_.at(0));
    totalRecebeCartao_ = PagamentoVenda::TotalRecebeCartao(
        parametrosCartao_, b, tipoCartao_ == QLatin1String("C") ? TipoCartao::Credito : TipoCartao::Debito, pagos_.cartao,
        antecipacao_);
}

void PagamentoLancado::DefinirQuantidadeCheques(int quantidade)
{
    if (!editavel_ || prazo_) return;
    // A count outside 1 to 12 becomes 0, which Confirmar treats as not chosen: 15 gives 0.
    quantidadeCheques_ = quantidade >= 1 && quantidade <= 12 ? quantidade : 0;
    cheques_.clear();
    chequesMudaram_ = true;
    // The count is kept even when there is no amount yet; DefinirValor uses it to build the
    // cheques once the amount is typed.
    if (!(pagos_.chequePre > Currency()) || quantidadeCheques_ == 0) return;
    // the cheques add up to the amount: the rounding rest goes to one of them
    for (const Parcela& p : ChequesPreDatados(pagos_.chequePre, quantidadeCheques_, emissao_)) {
        ChequePagamento c;
        c.vencimento = p.vencimento;
        c.valor = p.valor;
        cheques_.push_back(c);
    }
}

void PagamentoLancado::CadastrarCheque(int indice, const ChequePagamento& dados, bool completo)
{
    if (!editavel_) return;
    CadastrarChequeNaLista(cheques_, indice, dados, completo);
    chequesMudaram_ = true;
}

ChequePagamento PagamentoLancado::PrepararCheque(int indice)
{
    // Raises no flag: preparing a cheque for editing is not yet a change to save.
    return PrepararChequeDaLista(cheques_, indice, db_, codigoCliente_);
}

bool PagamentoLancado::ConfirmarCheque(int indice, const ChequePagamento& dados, CampoCheque* campo)
{
    if (!editavel_) return false;
    // A refused cheque leaves the flag as it was, so the stored rows are not rewritten for
    // nothing.
    if (!ConfirmarChequeDaLista(cheques_, indice, dados, campo)) return false;
    chequesMudaram_ = true;
    return true;
}

// Returns an empty text when saved, otherwise the message to show. All checks of the form come
// before the transaction, and the first one that fails ends the call with nothing written.
QString PagamentoLancado::Confirmar(const std::function<bool(const QString&)>& pergunta)
{
    if (!editavel_) return Pl("Venda lançada: o pagamento só pode ser consultado.");
    const Troco t = TrocoAtual();
    if (prazo_) {
        // Both subselects fall back to 0, so a customer without a limit or without open
        // receivables still gives a row to compare.
        const Registro r = Registro::Primeiro(
            db_, Pl("SELECT COALESCE((SELECT limite FROM clientes WHERE codigo = $1::integer), 0) AS limite, "
                    "COALESCE((SELECT SUM(valor) FROM receber WHERE codigo_cliente = $1::integer AND recebido = 'N'), 0) AS "
                    "aberto"),
            {QString::number(codigoCliente_)});
        if (TelaVenda::UltrapassaLimite(r.Moeda(Pl("limite")), r.Moeda(Pl("aberto")), total_) &&
            !pergunta(Pl("O Cliente Ultrapassou Seu Limite De Compra !\nDeseja Continuar mesmo Assim ?")))
            return Pl("Operação cancelada.");
        if (pagos_.cartao > Currency() && t.troco > Currency() && t.rotulo == QLatin1String("Troco"))
            return Pl("Entrada no cartão não pode conter troco!");
        if (pagos_.cartao > Currency()) {
            if (tipoCartao_.isEmpty()) return Pl("Selecione o tipo do cartão!");
            if (bandeira_.isEmpty()) return Pl("Selecione a Bandeira do cartão!");
            // A credit card used for the entry is saved as 'V' whatever was chosen, so the
            // instalment checks of the cash branch have no counterpart here.
            if (tipoCartao_ == QLatin1String("C")) tipoCartaoCredito_ = QStringLiteral("V");
        }
        usarValeCompra = false;
        if (temEntrada_ && t.troco.roundABNT(2).isNegative()) return Pl("Entrada não pode deixar débito !");
        // Compared in cents: 33.33, 33.33 and 33.34 match 100.00. If a discount then lowers the
        // total to 95.00, the sale is refused until the plan is chosen again.
        Currency soma;
        for (const Parcela& p : parcelas_) soma += p.valor;
        if (parcelas_.empty() || soma.roundABNT(2) != total_.roundABNT(2))
            return Pl("A Soma Do Parcelamento não Confere Com O Total Da Venda !");
    } else {
        if (pagos_.cartao > Currency() && t.troco > Currency() && t.rotulo == QLatin1String("Troco"))
            return Pl("Pagamento no cartão não pode conter troco!");
        if (pagos_.cartao > Currency()) {
            if (tipoCartao_.isEmpty()) return Pl("Selecione o tipo do cartão!");
            if (bandeira_.isEmpty()) return Pl("Selecione a Bandeira do cartão!");
            if (tipoCartao_ == QLatin1String("C") && tipoCartaoCredito_.isEmpty())
                return Pl("Selecione o Tipo de crédito do cartão!");
            if (tipoCartao_ == QLatin1String("C") && tipoCartaoCredito_ == QLatin1String("P") && descricaoCartao_.isEmpty())
                return Pl("Selecione o Parcelamento do cartão crédito!");
            // Card rows are loaded by Abrir and not built by this dialog, so 'P' passes only while
            // the rows read from vendas4 are still there.
            if (tipoCartaoCredito_ == QLatin1String("P") && cartoes_.empty())
                return Pl("Selecione a Quantidade de Parcelas");
        }
        if (pagos_.chequePre > Currency() && quantidadeCheques_ == 0) return Pl("Selecione o Parcelamento do cheque!");
        // Negative change is money still missing. Rounding comes first, so a remainder below half
        // a cent is not taken as a debt.
        if (t.troco.roundABNT(2).isNegative()) return Pl("Venda A Vista não Pode Deixar Débito !");
        if (const QString acima = RecusaTrocoAcimaDoMaior(pagos_, t); !acima.isEmpty()) return acima;
    }
    if (obrigaCadastroCheque_)
        for (const ChequePagamento& c : cheques_)
            if (!c.dados) return Pl("Algum(s) cheque(s) não foram cadastrados, Verifique!");

    const QString n = QString::number(numero_);
    const Pagos pagos = pagos_;
    const Currency troco = prazo_ ? Currency() : t.troco;
    // Lives outside the transaction because the second function below reads it too; while empty,
    // it says that the writing did not reach its end.
    QString escrita;
    try {
        // The first function does the work, the second tells whether it stands by reading the
        // payment again and comparing it with what was written. A throw from the first undoes
        // everything.
        funcoes::EmTransacaoConferida(db_, [&] {
            // the sale must still be the unposted one the dialog opened, its payment as read
            QString lancado;
            // Locks the header before comparing, so that no other station can post the sale
            // between this check and the UPDATE.
            const QString atual = AssinaturaPagamento(db_, n, true, &lancado);
            // Tested before the signature, which contains lancado as well: a posted sale would
            // also differ there and get the less exact message.
            if (lancado == QLatin1String("S"))
                throw EVenda(Pl("A venda foi lançada por outra estação; o pagamento não foi alterado."));
            if (atual != assinatura_)
                throw EVenda(Pl("O pagamento desta venda foi alterado por outra estação depois de aberto; nada foi gravado. "
                                "Abra o pagamento de novo."));
            const auto r = pgdireto::Executa(
                db_,
                Pl("UPDATE vendas1 SET dinheiro = $2::numeric, cheque_bom = $3::numeric, cheque_pre = $4::numeric, cartao = "
                   "$5::numeric, ticket = $6::numeric, outros = $7::numeric, vale_compra = $8::numeric, troco = $9::numeric, "
                   "desconto = $10::numeric, juros = $11::numeric, total = $12::numeric, tipo_cartao = $13, bandeira = $14, "
                   "tipo_cartao_credito = $15, descricao_cartao = $16, antecipacao = $17, descricao = $18 WHERE numero = "
                   "$1::integer AND COALESCE(lancado, 'N') <> 'S' RETURNING numero"),
                {n, MoedaPl(pagos.dinheiro), MoedaPl(pagos.chequeBom), MoedaPl(pagos.chequePre), MoedaPl(pagos.cartao),
                 MoedaPl(pagos.ticket), MoedaPl(pagos.outros), MoedaPl(usarValeCompra ? pagos.valeCompra : Currency()),
                 MoedaPl(troco), MoedaPl(desconto_), MoedaPl(juros_), MoedaPl(total_), TextoPl(tipoCartao_),
                 TextoPl(bandeira_), TextoPl(tipoCartaoCredito_), TextoPl(descricaoCartao_),
                 pagos.cartao > Currency() && antecipacao_ ? Pl("S") : Pl("N"), TextoPl(plano_)});
            if (r.vazio()) throw EVenda(Pl("A venda foi lançada por outra estação; o pagamento não foi alterado."));
            // Untouched instalments keep their rows. Changed ones are replaced as a whole, which
            // spares matching old rows to new ones.
            if (parcelasMudaram_) {
                pgdireto::Executa(db_, Pl("DELETE FROM vendas3 WHERE numero = $1::integer"), {n});
                for (const Parcela& p : parcelas_)
                    pgdireto::Executa(db_, Pl("INSERT INTO vendas3 (numero, vencimento, valor) VALUES ($1::integer, $2::date, "
                                              "$3::numeric)"),
                                      {n, p.vencimento.toString(Qt::ISODate), MoedaPl(p.valor)});
            }
            if (cartoesMudaram_) pgdireto::Executa(db_, Pl("DELETE FROM vendas4 WHERE numero = $1::integer"), {n});
            if (chequesMudaram_) {
                pgdireto::Executa(db_, Pl("DELETE FROM vendas5 WHERE numero = $1::integer"), {n});
                for (const ChequePagamento& c : cheques_) {
                    // The sale number is $1 and the cheque's values follow in the order of
                    // ColunasCheque. The statement expects 22 of them, due date and amount first
                    // because $2 and $3 are cast, so a new cheque column changes both helpers and
                    // this list.
                    std::vector<pgdireto::Valor> v{n};
                    for (pgdireto::Valor& x : ValoresCheque(c)) v.push_back(std::move(x));
                    pgdireto::Executa(db_, Pl("INSERT INTO vendas5 (numero, ") + ColunasCheque() +
                                               Pl(") VALUES ($1::integer, $2::date, $3::numeric, $4, $5, $6, $7, $8, $9, $10, "
                                                  "$11, $12, $13, $14, $15, $16, $17, $18, $19, $20, $21, $22, $23)"),
                                      v);
                }
            }
            // Read inside the transaction, so it already shows the rows just written.
            escrita = AssinaturaPagamento(db_, n, false);
        }, [&] { return !escrita.isEmpty() && AssinaturaPagamento(db_, n, false) == escrita; });
    } catch (const EVenda& e) {
        return e.Message();
    } catch (const std::exception& e) {
        // a payment that may stand is never told failed: confirmed again, it would be refused as another station's
        return funcoes::MensagemFalhaGravacao(
            e, Pl("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e),
            {Pl("o pagamento da venda nº %1 era gravado").arg(numero_), Pl("ele foi alterado"),
             Pl("o pagamento da venda (aberto de novo)"), Pl("confirmar de novo"), {}});
    }
    // Reached only after success; after a failure the flags stay raised and another attempt writes
    // the same rows. The new signature lets the same object be confirmed again without taking its
    // own write for another station's.
    parcelasMudaram_ = cartoesMudaram_ = chequesMudaram_ = false;
    assinatura_ = escrita;
    return {};
}

}  // namespace UFuncoesVendas
