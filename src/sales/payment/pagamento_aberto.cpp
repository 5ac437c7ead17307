#include "sales/payment/pagamento_aberto.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/messagebox.h"
#include "platform/pg/erro_banco.h"
#include "platform/pg/pgdireto.h"
#include "sales/screen/farmacia_popular_tela.h"
#include "sales/screen/layout_tela.h"
#include "shell/principal/acesso/usuarios.h"

#include <QDateTime>

#include <algorithm>

#include <map>
#include <utility>

namespace PagamentoVenda {

namespace {

using ValorPagamento = pgdireto::Valor;

QString TxtPagamento(const ValorPagamento& v) { return v ? *v : QString(); }
Currency MoedaPagamento(const ValorPagamento& v) { return v ? Currency::fromString(*v) : Currency(); }
ValorPagamento MoedaTexto(Currency c) { return c.toString(2); }

pgdireto::Resultado QP(QSqlDatabase db, const QString& sql, const std::vector<ValorPagamento>& p = {})
{
    return pgdireto::ExecutaPreparado(db, sql, p);
}

Decimal DecimalPagamento(const ValorPagamento& v)
{
    return v && !v->trimmed().isEmpty() ? Decimal::fromString(*v) : Decimal();
}

// Met by the key that opens the payment, with the amount typed right behind it: the box is read,
// and those figures are refused with a sound instead of answering it and landing in the field the
// refusal names (a seller's code of "30").
void MostrarRecusaPagamento(const TelaVenda::Recusa& r, platform::Interlocutor& quem)
{
    const platform::TypedTextRefused lida;
    if (r.caixa == TelaVenda::Caixa::Alerta) quem.alerta(r.mensagem);
    else quem.aviso(r.mensagem);
}

}  // namespace

// The station's card fees: each brand's columns under its prefix, the anticipation once.
ParametrosCartao CarregarParametrosCartao(QSqlDatabase db, int estacao)
{
    ParametrosCartao pc;
    const auto r = QP(db, QStringLiteral("SELECT * FROM parametros_cartao WHERE estacao = $1::integer"),
                      {QString::number(estacao)});
    if (r.vazio()) return pc;
    const auto& l = r.linhas[0];
    const auto valor = [&](const QString& coluna) -> ValorPagamento {
        for (size_t i = 0; i < r.colunas.size() && i < l.size(); ++i)
            if (r.colunas[i].compare(coluna, Qt::CaseInsensitive) == 0) return l[i];
        return ValorPagamento();
    };
    const char* const prefixos[3] = {"visa_", "master_", "outro_"};
    for (size_t b = 0; b < 3; ++b) {
        const QString pre = QString::fromLatin1(prefixos[b]);
        TaxasBandeira& t = pc.bandeiras[b];
        t.debitoJuro = DecimalPagamento(valor(pre + QStringLiteral("debito_juro")));
        t.creditoJuroAVista = DecimalPagamento(valor(pre + QStringLiteral("credito_juro_avista")));
        for (size_t f = 0; f < 3; ++f) {
            const QString n = QString::number(f + 1);
            t.faixas[f].de = TxtPagamento(valor(pre + QStringLiteral("credito_parcela") + n + QStringLiteral("_de"))).toInt();
            t.faixas[f].ate = TxtPagamento(valor(pre + QStringLiteral("credito_parcela") + n + QStringLiteral("_ate"))).toInt();
            t.faixas[f].juro = DecimalPagamento(valor(pre + QStringLiteral("credito_juro_parcela") + n));
        }
    }
    pc.antecipacaoJuro = DecimalPagamento(valor(QStringLiteral("antecipacao_juro")));
    return pc;
}

std::vector<Plano> CarregarPlanos(QSqlDatabase db)
{
    std::vector<Plano> planos;
    const auto p = QP(db, QStringLiteral("SELECT * FROM parcelas ORDER BY descricao"));
    for (const auto& l : p.linhas) {
        Plano pl;
        for (size_t i = 0; i < p.colunas.size() && i < l.size(); ++i) {
            const QString c = p.colunas[i].toLower();
            if (c == QLatin1String("descricao")) pl.descricao = TxtPagamento(l[i]);
            else if (c.startsWith(QLatin1String("parc"))) {
                const int n = c.mid(4).toInt();
                if (n >= 1 && n <= 36) pl.parc[size_t(n - 1)] = TxtPagamento(l[i]).toInt();
            }
        }
        planos.push_back(pl);
    }
    return planos;
}

PagamentoAberto::PagamentoAberto(TelaVenda::VendaAberta& venda) : venda_(venda)
{
    QSqlDatabase db = venda_.Banco();
    const auto& cab = venda_.Cabecalho();
    pagina_ = cab.tipo == QLatin1String("P") ? Pagina::Prazo : Pagina::Vista;
    subTotal_ = cab.totais.subTotal;
    desconto_ = cab.totais.desconto;
    descontoPorc_ = cab.totais.descontoPorc;
    juros_ = cab.totais.juros;
    comissao_ = cab.totais.comissao;
    adiantamento_ = cab.adiantamento;
    // When the items carry their discounts the lines are already net: the header's discount (their
    // sum) is shown, not taken again.
    std::vector<TelaVenda::ItemTotal> itens;
    for (const auto& it : venda_.Itens())
        itens.push_back({it.linha.valorTotal, it.valorDatasus, it.linha.desconto, it.linha.descontoPorc});
    descontoUN = TelaVenda::DescontoDosItens(itens).descontoUN;
    const auto f = QP(db, QStringLiteral("SELECT tfp.id, tfp.id_grupo_forma_pagamento, tfp.descricao FROM "
                                         "tab_formas_pagamentos tfp "
                                         "JOIN tab_grupos_formas_pagamentos tg ON tg.id = tfp.id_grupo_forma_pagamento "
                                         "WHERE tfp.ativo = true AND tg.ativo = true ORDER BY tfp.id"));
    for (const auto& l : f.linhas)
        formasAtivas_.push_back({TxtPagamento(l[0]).toInt(), TxtPagamento(l[1]).toInt(), TxtPagamento(l[2])});
    planos_ = CarregarPlanos(db);
    const auto par = QP(db,
                        QStringLiteral("SELECT v.controlar_cartoes::text, (SELECT obriga_cadastro_cheque::text FROM "
                                       "parametros_caixa WHERE estacao = $1::integer), v.arredondar_valor, "
                                       "v.aplicar_juros, v.acima_prazo, v.tipo_juros, v.valor_juros, v.ajustar_parcelas, "
                                       "COALESCE(v.habilita_comissao, false)::text, v.botao_com_sem_nota, "
                                       "v.parcelamento_padrao, COALESCE(v.foco_pagamento_desconto, false)::text, "
                                       "(SELECT COALESCE(credito_compra, 0) FROM clientes WHERE codigo = $2::integer) "
                                       "FROM (SELECT 1) um LEFT JOIN parametros_venda v ON v.estacao = $1::integer"),
                        {QString::number(venda_.Estacao()), QString::number(cab.codigoCliente)});
    if (!par.vazio()) {
        const auto& l = par.linhas[0];
        const auto sim = [](const ValorPagamento& v) { return TxtPagamento(v).trimmed().toUpper() == QLatin1String("S"); };
        controlarCartoes_ = sim(l[0]);
        obrigaCadastroCheque_ = sim(l[1]);
        parametrosParcelas_.arredondarValor = sim(l[2]);
        parametrosParcelas_.aplicarJuros = sim(l[3]);
        parametrosParcelas_.acimaPrazo = TxtPagamento(l[4]).toInt();
        const QString tipoJuros = TxtPagamento(l[5]).trimmed().toUpper();
        parametrosParcelas_.tipoJuros = tipoJuros.isEmpty() ? QChar() : tipoJuros.at(0);
        parametrosParcelas_.valorJuros = DecimalPagamento(l[6]);
        ajustarParcelas_ = sim(l[7]);
        comissaoVisivel_ = TxtPagamento(l[8]).startsWith(QLatin1Char('t'));
        mostrarPossuiNota_ = TxtPagamento(l[9]).trimmed().toUpper() != QLatin1String("N");
        planoPadrao_ = TxtPagamento(l[10]).trimmed();
        focoDesconto_ = TxtPagamento(l[11]).startsWith(QLatin1Char('t'));
        // the customer's store credit as it stands now (a return or another station's sale may have
        // moved it since the customer was chosen); the box of the page the payment opens on starts
        // ticked when there is some
        const Currency credito = MoedaPagamento(l[12]);
        creditoCompra_ = credito > Currency() ? credito : Currency();
    }
    comissaoVisivel_ = comissaoVisivel_ || venda_.Parametros().ramoAtividade == 3;
    parametrosCartao_ = CarregarParametrosCartao(db, venda_.Estacao());
    usarValeCompra_ = creditoCompra_ > Currency() && cab.usarValeCompra.value_or(true);
    usarValeCompraEntrada_ = usarValeCompra_ && pagina_ == Pagina::Prazo;
    valeCompraMudou();
    carregarCashBack();
    recalcular();
    planoPadrao();
}

// A credit page without a plan chosen starts on the station's default plan.
void PagamentoAberto::planoPadrao()
{
    if (pagina_ == Pagina::Prazo && plano_.isEmpty() && !planoPadrao_.isEmpty()) EscolherPlano(planoPadrao_);
}

// The active campaigns, and only when there is one the group and subgroup of the sale's products.
void PagamentoAberto::carregarCashBack()
{
    QSqlDatabase db = venda_.Banco();
    const auto c = QP(db, QStringLiteral("SELECT codigo, COALESCE(codigo_produto, 0), COALESCE(codigo_grupo, 0), "
                                         "COALESCE(codigo_sub_grupo, 0), valor, dias_liberar, data_inicio, data_validade "
                                         "FROM cashback_config WHERE ativo ORDER BY codigo"));
    for (const auto& l : c.linhas) {
        TelaVenda::CampanhaCashBack k;
        k.codigo = TxtPagamento(l[0]).toInt();
        k.codigoProduto = TxtPagamento(l[1]).toLongLong();
        k.codigoGrupo = TxtPagamento(l[2]).toInt();
        k.codigoSubGrupo = TxtPagamento(l[3]).toInt();
        k.valor = DecimalPagamento(l[4]);
        k.diasLiberar = TxtPagamento(l[5]).toInt();
        k.inicio = QDateTime::fromString(TxtPagamento(l[6]).left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        k.validade = QDateTime::fromString(TxtPagamento(l[7]).left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        campanhas_.push_back(k);
    }
    if (campanhas_.empty()) return;
    QStringList codigos;
    for (const auto& it : venda_.Itens())
        if (it.codigoProduto != 0) codigos << QString::number(it.codigoProduto);
    const auto g = QP(db,
                      QStringLiteral("SELECT codigo, COALESCE(codigo_grupo, 0), COALESCE(codigo_subgrupo, 0) FROM "
                                     "produtos WHERE codigo = ANY ($1::bigint[])"),
                      {QLatin1Char('{') + codigos.join(QLatin1Char(',')) + QLatin1Char('}')});
    std::map<qint64, std::pair<int, int>> grupos;
    for (const auto& l : g.linhas)
        grupos[TxtPagamento(l[0]).toLongLong()] = {TxtPagamento(l[1]).toInt(), TxtPagamento(l[2]).toInt()};
    for (const auto& it : venda_.Itens()) {
        const auto x = grupos.find(it.codigoProduto);
        itensCashBack_.push_back({it.pk, it.codigoProduto, x == grupos.end() ? 0 : x->second.first,
                                  x == grupos.end() ? 0 : x->second.second, it.linha.valorTotal});
    }
}

// The cashback rows of the items as the confirmed total makes them, replacing any earlier ones.
void PagamentoAberto::gravarCashBack()
{
    QSqlDatabase db = venda_.Banco();
    const QString tabela = venda_.Tabelas().cashback;
    QP(db, QStringLiteral("DELETE FROM ") + tabela);
    if (cashBack_.linhas.empty()) return;
    QStringList pk, campanha, porc, total, rateio, gerar, dias;
    for (const TelaVenda::LinhaCashBack& l : cashBack_.linhas) {
        pk << QString::number(l.pkVendas2);
        campanha << QString::number(l.codigoCashBack);
        porc << l.valorPorc.toShortString();
        total << l.valorTotal.toString(4);
        rateio << l.valorRateio.toString(4);
        gerar << l.valorGerarTotal.toString(4);
        dias << QString::number(l.diasLiberar);
    }
    const auto vetor = [](const QStringList& v) { return QLatin1Char('{') + v.join(QLatin1Char(',')) + QLatin1Char('}'); };
    QP(db,
       QStringLiteral("INSERT INTO ") + tabela +
           QStringLiteral(" (numero, pk_vendas2, codigo_cashback, valor_porc, valor_total, valor_rateio, "
                          "valor_gerar_total, dias_liberar) SELECT 0, * FROM unnest($1::integer[], $2::integer[], "
                          "$3::numeric[], $4::numeric[], $5::numeric[], $6::numeric[], $7::integer[])"),
       {vetor(pk), vetor(campanha), vetor(porc), vetor(total), vetor(rateio), vetor(gerar), vetor(dias)});
}

void PagamentoAberto::recalcular(RegraTotal regra)
{
    CamposTotal c;
    c.subTotal = subTotal_;
    c.desconto = descontoUN ? Currency() : desconto_;
    c.descontoUN = descontoUN;
    c.juros = juros_;
    c.frete = frete_;
    c.adiantamento = adiantamento_;
    c.comissao = comissao_;
    c.comissaoVisivel = comissaoVisivel_;
    total_ = TotalDoPagamento(c, regra);
    // The cashback taken pays no more than the sale now comes to: a discount given after it was
    // taken would otherwise hand its difference out as change.
    if (pagina_ == Pagina::Vista && saldoCashBack > Currency() && pagos_.outros > total_)
        DefinirValor(QStringLiteral("OUTROS"), TelaVenda::CashBackUsado(total_, saldoCashBack));
    if (!campanhas_.empty())
        cashBack_ = TelaVenda::CalcularCashBack(total_ - subTotal_, itensCashBack_, campanhas_,
                                                UFuncoesCaixa::RelogioNegocio::Agora());
}

void PagamentoAberto::MudarPagina(Pagina p)
{
    if (p == Pagina::Prazo && venda_.Cabecalho().codigoCliente > 0) {
        const auto r = QP(venda_.Banco(),
                          QStringLiteral("SELECT permitir_venda_prazo FROM clientes WHERE codigo = $1::integer"),
                          {QString::number(venda_.Cabecalho().codigoCliente)});
        if (!r.vazio() && TxtPagamento(r.linhas[0][0]).trimmed().toUpper() == QLatin1String("N")) {
            interlocutor().alerta(QStringLiteral("Proibida venda a prazo para este cliente!"));
            p = Pagina::Vista;
        }
    }
    if ((p == Pagina::Prazo) != (venda_.Cabecalho().tipo == QLatin1String("P"))) venda_.AlterarTipoVenda(true);
    pagina_ = p;
    subTotal_ = venda_.Cabecalho().totais.subTotal;
    // The lines priced again for the new type: the cashback is generated on what they now hold.
    for (TelaVenda::ItemCashBack& c : itensCashBack_)
        for (const auto& it : venda_.Itens())
            if (it.pk == c.pk) c.valorTotal = it.linha.valorTotal;
    // The amounts of the other page do not follow.
    pagos_ = Pagos();
    formas_.clear();
    parcelas_.clear();
    plano_.clear();
    temEntrada_ = false;
    if (p == Pagina::Vista) usarValeCompraEntrada_ = false;
    valeCompraMudou();
    DefinirCartao(QString(), QString(), QString(), 0, false);
    quantidadeCheques_ = 0;
    cheques_.clear();
    recalcular();
    planoPadrao();
}

void PagamentoAberto::DefinirValor(const QString& coluna, Currency valor)
{
    // The credit page takes amounts only for an entry, and the entry has no cheque for today.
    if (!paginaComValores() || coluna == QLatin1String("VALE_COMPRA") ||
        (pagina_ == Pagina::Prazo && coluna == QLatin1String("CHEQUE_BOM")))
        return;
    Currency* c = pagos_.coluna(coluna);
    if (!c) return;
    const Currency anterior = *c;
    *c = valor;
    formas_ = AdicionarAlterarValoresFormasPagamentos(formasAtivas_, coluna, formas_, valor, anterior);
    if (coluna == QLatin1String("CARTAO")) cartaoMudou();
    else if (coluna == QLatin1String("CHEQUE_PRE")) recalcularCheques();
}

void PagamentoAberto::cartaoMudou()
{
    if (!(pagos_.cartao > Currency())) DefinirCartao(QString(), QString(), QString(), 0, false);
    // A first card amount starts as debit, Visa; a choice already made stays.
    else if (tipoCartao.isEmpty() && (controlarCartoes_ || pagina_ == Pagina::Prazo))
        DefinirCartao(QStringLiteral("D"), QStringLiteral("V"), QString(), 0, antecipacao);
    else recalcularCartao();
}

bool PagamentoAberto::IncluirFormaPagamento(int idForma, Currency valor)
{
    if (!(valor > Currency())) {
        interlocutor().alerta(QStringLiteral("Valor menor ou igual a zero, informe um valor válido."));
        return false;
    }
    if (formasAtivas_.empty() || !paginaComValores()) return false;
    const auto f = std::find_if(formasAtivas_.begin(), formasAtivas_.end(),
                                [idForma](const FormaPagamento& x) { return x.id == idForma; });
    const FormaPagamento& forma = f == formasAtivas_.end() ? formasAtivas_.front() : *f;
    if (forma.idGrupo == 6 && pagina_ == Pagina::Vista && !(creditoCompra_ > Currency())) {
        interlocutor().alerta(QStringLiteral("O Cliente selecionado não possui saldo de vale compras, verifique!"));
        return false;
    }
    const Pagos antes = pagos_;
    formas_.push_back({0, forma.idGrupo, forma.id, valor, 0});
    colunasDasLinhas(antes);
    return true;
}

bool PagamentoAberto::RemoverFormaPagamento(int indice)
{
    if (indice < 0 || indice >= int(formas_.size())) return false;
    if (!interlocutor().pergunta(QStringLiteral("Deseja remover o pagamento selecionado?"))) return false;
    const Pagos antes = pagos_;
    formas_.erase(formas_.begin() + indice);
    colunasDasLinhas(antes);
    return true;
}

// The amounts rebuilt from the rows; the card and the cheques follow their columns as a typed
// amount would make them.
void PagamentoAberto::colunasDasLinhas(const Pagos& antes)
{
    pagos_ = ColunasDasLinhas(formas_, formasAtivas_, pagos_, Currency(), pagina_ == Pagina::Prazo);
    valeCompraMudou();
    if (pagos_.cartao != antes.cartao) cartaoMudou();
    if (pagos_.chequePre != antes.chequePre) recalcularCheques();
}

void PagamentoAberto::DefinirUsarValeCompra(bool usar)
{
    usar = usar && creditoCompra_ > Currency();
    if (pagina_ == Pagina::Prazo) usarValeCompraEntrada_ = usar;
    else usarValeCompra_ = usar;
    valeCompraMudou();
}

// The store credit the page pays: the whole credit while its box is ticked, plus the store-credit
// rows, which are a payment typed as such and count whatever the box says.
void PagamentoAberto::valeCompraMudou()
{
    Currency vale = paginaComValores() && UsarValeCompra() ? creditoCompra_ : Currency();
    for (const LinhaForma& l : formas_)
        if (ColunaDoGrupo(l.idGrupo) == QLatin1String("VALE_COMPRA")) vale += l.valor;
    pagos_.valeCompra = vale;
}

void PagamentoAberto::DefinirCartao(const QString& tipo, const QString& bandeiraCartao, const QString& tipoCredito,
                                    int parcelas, bool antecipacaoCartao)
{
    tipoCartao = tipo;
    bandeira = bandeiraCartao;
    tipoCartaoCredito = tipo == QLatin1String("C") ? (tipoCredito.isEmpty() ? QStringLiteral("V") : tipoCredito)
                                                   : QString();
    // Only credit in instalments has a count; the entry's card has no anticipation.
    const bool parcelado = tipoCartaoCredito == QLatin1String("P") && parcelas > 0;
    descricaoCartao = parcelado ? QString::number(parcelas) : QString();
    antecipacao = pagina_ == Pagina::Vista && antecipacaoCartao;
    recalcularCartao();
}

void PagamentoAberto::recalcularCartao()
{
    totalRecebeCartao_ = Currency();
    cartoes_.clear();
    const bool vista = pagina_ == Pagina::Vista;
    // The cash page builds card rows only under the station's card control; the entry's card always.
    if (!(pagos_.cartao > Currency()) || tipoCartao.isEmpty() || (vista && !controlarCartoes_)) return;
    const int b = IndiceBandeira(bandeira.isEmpty() ? QChar(u'O') : bandeira.at(0));
    const QDate dia = venda_.Cabecalho().emissao;
    if (!descricaoCartao.isEmpty()) {
        const ParcelasCartao pc = ParcelasDoCartao(parametrosCartao_, b, descricaoCartao.toInt(), pagos_.cartao,
                                                   antecipacao, dia);
        cartoes_ = pc.parcelas;
        if (vista) totalRecebeCartao_ = pc.totalRecebe;
    } else if (vista) {
        totalRecebeCartao_ = PagamentoVenda::TotalRecebeCartao(
            parametrosCartao_, b, tipoCartao == QLatin1String("C") ? TipoCartao::Credito : TipoCartao::Debito,
            pagos_.cartao, antecipacao);
    }
}

void PagamentoAberto::DefinirQuantidadeCheques(int quantidade)
{
    quantidadeCheques_ = quantidade >= 1 && quantidade <= 12 ? quantidade : 0;
    recalcularCheques();
}

void PagamentoAberto::recalcularCheques()
{
    cheques_.clear();
    if (!(pagos_.chequePre > Currency())) {
        quantidadeCheques_ = 0;
        return;
    }
    const QDate dia = venda_.Cabecalho().emissao;
    if (pagina_ == Pagina::Prazo) {
        ChequePagamento c;
        c.vencimento = dia;
        c.valor = pagos_.chequePre;
        cheques_.push_back(c);
        return;
    }
    if (!controlarCartoes_) return;
    for (const Parcela& p : ChequesPreDatados(pagos_.chequePre, quantidadeCheques_, dia)) {
        ChequePagamento c;
        c.vencimento = p.vencimento;
        c.valor = p.valor;
        cheques_.push_back(c);
    }
}

bool PagamentoAberto::EditarCheque(int indice, Currency valor)
{
    std::vector<Parcela> ps;
    for (const ChequePagamento& c : cheques_) ps.push_back({c.vencimento, c.valor, 0});
    const Edicao e = EditaCheque(ps, indice, valor);
    if (!e.recusa.isEmpty()) {
        interlocutor().aviso(e.recusa);
        return false;
    }
    for (size_t i = 0; i < cheques_.size(); ++i) cheques_[i].valor = e.parcelas[i].valor;
    return true;
}

const QString& ColunasCheque()
{
    static const QString c = QStringLiteral("vencimento, valor, numero_banco, agencia, numero_conta, numero_cheque, titular, "
                                            "cpf_cnpj_titular, telefone_titular, dados, comp, c1, c2, c3, serie, nome_banco, "
                                            "celular_titular, nome_cliente, cpf_cnpj_cliente, telefone_cliente, "
                                            "celular_cliente, obs");
    return c;
}

std::vector<pgdireto::Valor> ValoresCheque(const ChequePagamento& c)
{
    const auto n = [](int v) { return v > 0 ? ValorPagamento(QString::number(v)) : ValorPagamento(); };
    const auto x = [](const QString& v) { return v.isEmpty() ? ValorPagamento() : ValorPagamento(v); };
    return {c.vencimento.toString(Qt::ISODate), MoedaTexto(c.valor), n(c.numeroBanco), n(c.agencia),
            n(c.numeroConta), n(c.numeroCheque), x(c.titular.left(60)), x(c.cpfCnpjTitular.left(25)),
            x(c.telefoneTitular.left(15)), c.dados ? QStringLiteral("S") : QStringLiteral("N"), n(c.comp), n(c.c1),
            n(c.c2), n(c.c3), x(c.serie.left(5)), x(c.nomeBanco.left(20)), x(c.celularTitular.left(15)),
            x(c.nomeCliente.left(60)), x(c.cpfCnpjCliente.left(25)), x(c.telefoneCliente.left(15)),
            x(c.celularCliente.left(15)), x(c.obs.left(200))};
}

void CadastrarChequeNaLista(std::vector<ChequePagamento>& cheques, int indice, const ChequePagamento& dados, bool completo)
{
    if (indice < 0 || indice >= int(cheques.size())) return;
    ChequePagamento& c = cheques[size_t(indice)];
    const QDate vencimento = dados.vencimento.isValid() ? dados.vencimento : c.vencimento;
    const Currency valor = c.valor;
    const bool marcado = c.dados;
    c = dados;
    c.vencimento = vencimento;
    c.valor = valor;
    c.dados = completo || marcado;
}

ChequePagamento PrepararChequeDaLista(const std::vector<ChequePagamento>& cheques, int indice, QSqlDatabase db,
                                      int codigoCliente, platform::Interlocutor& quem)
{
    if (indice < 0 || indice >= int(cheques.size())) return {};
    ChequePagamento c = cheques[size_t(indice)];
    if (indice > 0 && c.titular.trimmed().isEmpty()) {
        const QDate vencimento = c.vencimento;
        const Currency valor = c.valor;
        const bool dados = c.dados;
        c = cheques[0];
        c.vencimento = vencimento;
        c.valor = valor;
        c.dados = dados;
    }
    const bool semTitular = c.titular.trimmed().isEmpty(), semCliente = c.nomeCliente.trimmed().isEmpty();
    if (!semTitular && !semCliente) return c;
    const auto r = QP(db,
                      QStringLiteral("SELECT nome, cpf, cnpj, celular, telefone, pessoa FROM clientes WHERE codigo = "
                                     "$1::integer"),
                      {QString::number(codigoCliente)});
    if (r.vazio()) return c;
    const auto& l = r.linhas[0];
    const QString documento = TxtPagamento(l[5]).trimmed().toUpper() == QLatin1String("F") ? TxtPagamento(l[1])
                                                                                              : TxtPagamento(l[2]);
    if (semTitular &&
        quem.pergunta(QStringLiteral("Deseja copiar os dados do Cliente selecionado, para o Titular do Cheque?"))) {
        c.titular = TxtPagamento(l[0]).left(60);
        c.telefoneTitular = TxtPagamento(l[4]).left(15);
        c.celularTitular = TxtPagamento(l[3]).left(15);
        c.cpfCnpjTitular = documento.left(25);
    }
    if (semCliente && quem.pergunta(QStringLiteral(
                          "Deseja copiar os dados do Cliente selecionado, para o Cliente que entregou o Cheque?"))) {
        c.nomeCliente = TxtPagamento(l[0]).left(60);
        c.telefoneCliente = TxtPagamento(l[4]).left(15);
        c.celularCliente = TxtPagamento(l[3]).left(15);
        c.cpfCnpjCliente = documento.left(25);
    }
    return c;
}

bool ConfirmarChequeDaLista(std::vector<ChequePagamento>& cheques, int indice, const ChequePagamento& dados,
                            CampoCheque* campo, platform::Interlocutor& quem)
{
    const auto recusa = [campo, &quem](const char* texto, CampoCheque c) {
        quem.alerta(QString::fromUtf8(texto));
        if (campo) *campo = c;
        return false;
    };
    if (dados.titular.trimmed().isEmpty()) return recusa("Nome do Titular não foi preenchido!", CampoCheque::Titular);
    if (dados.cpfCnpjTitular.trimmed().isEmpty())
        return recusa("CPF/CNPJ não foi preenchido!", CampoCheque::CpfCnpjTitular);
    if (!dados.vencimento.isValid()) return recusa("Vencimento não foi preenchido!", CampoCheque::Vencimento);
    if (campo) *campo = CampoCheque::Nenhum;
    CadastrarChequeNaLista(cheques, indice, dados, true);
    return true;
}

void PagamentoAberto::CadastrarCheque(int indice, const ChequePagamento& dados, bool completo)
{
    CadastrarChequeNaLista(cheques_, indice, dados, completo);
}

ChequePagamento PagamentoAberto::PrepararCheque(int indice)
{
    return PrepararChequeDaLista(cheques_, indice, venda_.Banco(), venda_.Cabecalho().codigoCliente, interlocutor());
}

bool PagamentoAberto::ConfirmarCheque(int indice, const ChequePagamento& dados, CampoCheque* campo)
{
    return ConfirmarChequeDaLista(cheques_, indice, dados, campo, interlocutor());
}

Currency PagamentoAberto::ParcelaEntrada() const
{
    return temEntrada_ && !parcelas_.empty() ? parcelas_.front().valor : Currency();
}

bool PagamentoAberto::EditarParcela(int indice, const QDate& vencimento, Currency valor)
{
    const Edicao e = RecalcularParcela(parcelas_, indice, vencimento, valor, ajustarParcelas_, temEntrada_,
                                       venda_.Cabecalho().emissao);
    if (!e.recusa.isEmpty()) {
        if (e.alerta) interlocutor().alerta(e.recusa);
        else interlocutor().aviso(e.recusa);
        return false;
    }
    parcelas_ = e.parcelas;
    return true;
}

Currency PagamentoAberto::Valor(const QString& coluna) const
{
    Pagos p = pagos_;
    const Currency* c = p.coluna(coluna);
    return c ? *c : Currency();
}

void PagamentoAberto::DefinirDesconto(Currency desconto)
{
    if (descontoUN) return;
    const Decimal permitido = venda_.Parametros().linha.totalDescontoPermitido;
    if (desconto > Currency() && DescontoPrecisaGerente(subTotal_, Currency(), Currency(), permitido, desconto) &&
        !UFuncoesUsuarios::VerficaUsuarioGerente())
        desconto = Currency();
    desconto_ = desconto;
    descontoPorc_ = PorcentagemDoValor(desconto_, subTotal_);
    recalcular();
    if (pagina_ == Pagina::Prazo) calcularParcelas();
}

void PagamentoAberto::DefinirDescontoPorc(Decimal porc)
{
    if (descontoUN) return;
    const Decimal permitido = venda_.Parametros().linha.totalDescontoPermitido;
    if (porc > permitido && porc > Decimal()) {
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) {
            porc = Decimal();
        } else {
            const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
            UFuncoesUsuarios::LogGerente(QString::number(UFuncoesCaixa::Host().UsuarioId()) + QLatin1Char('-') +
                                             UFuncoesCaixa::Host().UsuarioLogin(),
                                         UFuncoesUsuarios::usuario_gerente(), agora.date(), agora,
                                         QStringLiteral("Inclusão de Vendas - Desconto em porcentagem"),
                                         QStringLiteral("Desconto na Venda"), venda_.Banco());
        }
    }
    descontoPorc_ = porc > Decimal() ? porc : Decimal();
    desconto_ = ValorDaPorcentagem(subTotal_, descontoPorc_);
    recalcular(RegraTotal::DescontoPorPorcentagem);
    if (pagina_ == Pagina::Prazo) calcularParcelas();
}

void PagamentoAberto::AlternarDesconto()
{
    if (descontoUN) return;
    descontoPorPorc_ = !descontoPorPorc_;
    desconto_ = Currency();
    descontoPorc_ = Decimal();
    recalcular();
    if (pagina_ == Pagina::Prazo) calcularParcelas();
}

void PagamentoAberto::DefinirAcrescimo(Currency juros)
{
    const Acrescimo a = CalculaAcrescimo(subTotal_, juros, Decimal(), FocoAcrescimo::Valor);
    juros_ = a.juros;
    jurosPorc_ = a.jurosPorc;
    acrescimoMudou();
}

void PagamentoAberto::DefinirAcrescimoPorc(Decimal porc)
{
    const Acrescimo a = CalculaAcrescimo(subTotal_, Currency(), porc, FocoAcrescimo::Porcentagem);
    juros_ = a.juros;
    jurosPorc_ = a.jurosPorc;
    acrescimoMudou();
}

void PagamentoAberto::AlternarAcrescimo()
{
    jurosPorPorc_ = !jurosPorPorc_;
    juros_ = Currency();
    jurosPorc_ = Decimal();
    acrescimoMudou();
}

void PagamentoAberto::DefinirComissao(Decimal comissao)
{
    comissao_ = comissao > Decimal() ? comissao : Decimal();
    acrescimoMudou();
}

void PagamentoAberto::DefinirFrete(Currency frete)
{
    frete_ = frete > Currency() ? frete : Currency();
    acrescimoMudou();
}

void PagamentoAberto::acrescimoMudou()
{
    recalcular(RegraTotal::Acrescimo);
    if (pagina_ == Pagina::Prazo) calcularParcelas();
}

Troco PagamentoAberto::TrocoAtual() const
{
    // the store credit the page pays is already what its box and rows make
    if (pagina_ == Pagina::Prazo) return CalculaEntrada(pagos_, true, ParcelaEntrada(), saldoCashBack).troco;
    return CalculaTroco(pagos_, true, total_);
}

QStringList PagamentoAberto::Planos() const
{
    QStringList r;
    for (const Plano& p : planos_) r << p.descricao;
    return r;
}

bool PagamentoAberto::EscolherPlano(const QString& descricao)
{
    const Plano* p = EncontraPlano(planos_, descricao);
    if (!p) return false;
    plano_ = p->descricao;
    calcularParcelas();
    return true;
}

void PagamentoAberto::calcularParcelas()
{
    const Plano* p = EncontraPlano(planos_, plano_);
    if (!p) return;
    recalcular();
    const Parcelamento r = CalculaParcelas(*p, total_, venda_.Cabecalho().emissao, parametrosParcelas_);
    parcelas_ = r.parcelas;
    // With interest the sale's total grows to the instalments' sum.
    total_ = r.total;
    const bool tinhaEntrada = temEntrada_;
    temEntrada_ = r.temEntrada;
    if (!temEntrada_ && tinhaEntrada) {
        pagos_ = Pagos();
        formas_.clear();
        DefinirCartao(QString(), QString(), QString(), 0, false);
        cheques_.clear();
        usarValeCompraEntrada_ = false;
    }
    valeCompraMudou();
    // A cashback balance pays the entry as far as it goes.
    if (temEntrada_ && saldoCashBack > Currency()) DefinirValor(QStringLiteral("OUTROS"), TelaVenda::CashBackUsado(
                                                                                           ParcelaEntrada(), saldoCashBack));
}

bool PagamentoAberto::Confirmar(CampoPagamento* campo)
{
    CampoPagamento foco = CampoPagamento::Nenhum;
    const auto recusa = [&](const QString& texto, CampoPagamento f, bool aviso = false) {
        if (aviso) interlocutor().aviso(texto);
        else interlocutor().alerta(texto);
        foco = f;
        if (campo) *campo = foco;
        return false;
    };
    const auto& cab = venda_.Cabecalho();
    if (cab.codigoCliente <= 0) return recusa(TelaVenda::kClienteNaoInformado, CampoPagamento::Nenhum);
    if (cab.codigoVendedor <= 0 && !venda_.VendedorDispensado())
        return recusa(TelaVenda::kVendedorNaoInformado, CampoPagamento::Nenhum);
    // What the posting writes fits the money columns (twelve figures before the comma): a surcharge
    // or discount rate typed as an amount, or a code scanned into a payment field, made a figure the
    // server refused in the middle of the posting, the clerk reading its overflow error.
    {
        const Currency maior = Currency::fromInt(1'000'000'000'000);
        const Decimal maiorTaxa = Decimal::fromInt(1'000'000'000'000);
        const struct {
            Currency valor;
            const char* rotulo;
            CampoPagamento foco;
        } valores[] = {
            {pagos_.dinheiro, "Dinheiro", CampoPagamento::Dinheiro}, {pagos_.cartao, "Cartão", CampoPagamento::Cartao},
            {pagos_.ticket, "PIX", CampoPagamento::Nenhum},          {pagos_.chequeBom, "Cheque bom", CampoPagamento::Nenhum},
            {pagos_.chequePre, "Cheque pré", CampoPagamento::Nenhum}, {pagos_.outros, "Outros", CampoPagamento::Nenhum},
            {desconto_, "R$ Desconto", CampoPagamento::Nenhum},      {juros_, "R$ Acréscimo", CampoPagamento::Nenhum},
            {frete_, "Frete", CampoPagamento::Nenhum},               {total_, "Total", CampoPagamento::Nenhum},
        };
        for (const auto& v : valores)
            if (v.valor.abs() >= maior)
                return recusa(QStringLiteral("Valor acima do permitido em \"%1\" (até 999.999.999.999,99) !").arg(QString::fromUtf8(v.rotulo)),
                              v.foco);
        for (const auto& [taxa, rotulo] : {std::pair{descontoPorc_, "% Desconto"}, std::pair{jurosPorc_, "% Acréscimo"}})
            if (taxa >= maiorTaxa)
                return recusa(QStringLiteral("Valor acima do permitido em \"%1\" (até 999.999.999.999,99) !").arg(QString::fromUtf8(rotulo)),
                              CampoPagamento::Nenhum);
    }
    if (venda_.vSAT) {
        if (cab.np == QLatin1String("S") && total_ > LimiteVendaSAT())
            return recusa(kMensagemLimiteSAT, CampoPagamento::Nenhum);
        if (pagos_.cartao.roundABNT(2) > Currency() && cab.np == QLatin1String("P") &&
            interlocutor().pergunta(QStringLiteral("Você está efetuando uma Venda no Cartão como não Fiscal,\r É aconselhado "
                                             "que todas as vendas no cartão sejam feitas através do SAT, Deseja que o "
                                             "sistema altere a venda para o SAT?")))
            venda_.DefinirModoFiscal(QStringLiteral("S"));
    }
    const Troco t = TrocoAtual();
    if (const QString acima = RecusaTrocoAcimaDoMaior(pagos_, t); !acima.isEmpty())
        return recusa(acima, pagos_.dinheiro.isZero() && !pagos_.cartao.isZero() ? CampoPagamento::Cartao
                                                                                 : CampoPagamento::Dinheiro);
    const bool soCartao = pagos_.dinheiro.isZero() && pagos_.chequeBom.isZero() && pagos_.chequePre.isZero() &&
                          pagos_.outros.isZero() && pagos_.ticket.isZero();
    if (pagina_ == Pagina::Prazo) {
        if (cab.nomeCliente.trimmed().toUpper() == QLatin1String("CONSUMIDOR"))
            return recusa(QStringLiteral("Impossível efetuar venda a prazo para cliente CONSUMIDOR, operação "
                                         "cancelada!"),
                          CampoPagamento::Nenhum);
        const auto r = QP(venda_.Banco(),
                          QStringLiteral("SELECT COALESCE((SELECT limite FROM clientes WHERE codigo = $1::integer), 0), "
                                         "COALESCE((SELECT SUM(valor) FROM receber WHERE codigo_cliente = $1::integer "
                                         "AND recebido = 'N'), 0)"),
                          {QString::number(cab.codigoCliente)});
        if (!r.vazio() && TelaVenda::UltrapassaLimite(MoedaPagamento(r.linhas[0][0]), MoedaPagamento(r.linhas[0][1]),
                                                      total_)) {
            if (!interlocutor().pergunta(QStringLiteral("O Cliente Ultrapassou Seu Limite De Compra !\nDeseja Continuar "
                                                        "mesmo Assim ?")))
                return false;
            limiteAceito_ = true;
        }
        if (pagos_.cartao.roundABNT(2) > Currency() && t.troco.roundABNT(2) > Currency() &&
            t.rotulo == QLatin1String("Troco") && soCartao)
            return recusa(QStringLiteral("Entrada no cartão não pode conter troco!"), CampoPagamento::Cartao);
        if (controlarCartoes_ && pagos_.cartao > Currency()) {
            if (tipoCartao.isEmpty())
                return recusa(QStringLiteral("Selecione o tipo do cartão!"), CampoPagamento::TipoCartao);
            if (bandeira.isEmpty())
                return recusa(QStringLiteral("Selecione a Bandeira do cartão!"), CampoPagamento::Bandeira);
        }
        usarValeCompra_ = false;
        if (temEntrada_ && t.troco.roundABNT(2).isNegative())
            return recusa(QStringLiteral("Entrada não pode deixar débito!"), CampoPagamento::Dinheiro, true);
        if (parcelas_.empty())
            return recusa(QStringLiteral("Parcelamento não informado !\rEscolha um plano na lista de parcelas; os planos "
                                         "são cadastrados em Cadastro > Parcelas > Fichário De Parcelas."),
                          CampoPagamento::ListaParcelas, true);
        Currency soma;
        for (const Parcela& p : parcelas_) soma = soma + p.valor;
        if (soma.roundABNT(2).toString(2) != total_.roundABNT(2).toString(2))
            return recusa(QStringLiteral("A Soma Do Parcelamento não Confere Com O Total Da Venda !"),
                          CampoPagamento::ListaParcelas, true);
    } else {
        if (pagos_.cartao.roundABNT(2) > Currency() && t.troco.roundABNT(2) > Currency() && soCartao)
            return recusa(QStringLiteral("Pagamento no cartão não pode conter troco!"), CampoPagamento::Cartao);
        if (controlarCartoes_ && pagos_.cartao > Currency()) {
            if (tipoCartao.isEmpty())
                return recusa(QStringLiteral("Selecione o tipo do cartão!"), CampoPagamento::TipoCartao);
            if (bandeira.isEmpty())
                return recusa(QStringLiteral("Selecione a Bandeira do cartão!"), CampoPagamento::Bandeira);
            if (tipoCartao == QLatin1String("C") && tipoCartaoCredito.isEmpty())
                return recusa(QStringLiteral("Selecione o Tipo de crédito do cartão!"),
                              CampoPagamento::TipoCartaoCredito);
            if (tipoCartao == QLatin1String("C") && tipoCartaoCredito == QLatin1String("P") && descricaoCartao.isEmpty())
                return recusa(QStringLiteral("Selecione o Parcelamento do cartão crédito!"),
                              CampoPagamento::ListaParcelasCartao);
        }
        if (controlarCartoes_ && pagos_.chequePre > Currency() && quantidadeCheques_ == 0)
            return recusa(QStringLiteral("Selecione o Parcelamento do cheque!"), CampoPagamento::ListaParcelasCheque);
        if (t.troco.roundABNT(2).isNegative())
            return recusa(QStringLiteral("Venda A Vista não Pode Deixar Débito !"), CampoPagamento::Dinheiro, true);
        if (pagos_.cartao > Currency() && tipoCartaoCredito == QLatin1String("P") && cartoes_.empty())
            return recusa(QStringLiteral("Selecione a Quantidade de Parcelas"), CampoPagamento::ListaParcelasCartao,
                          true);
    }
    if (obrigaCadastroCheque_)
        for (const ChequePagamento& ch : cheques_)
            if (!ch.dados)
                return recusa(QStringLiteral("Algum(s) cheque(s) não foram cadastrados, Verifique!"),
                              CampoPagamento::Cheques);
    if (campo) *campo = CampoPagamento::Confirmar;
    continuarVenda = false;
    return true;
}

void PagamentoAberto::Gravar()
{
    QSqlDatabase db = venda_.Banco();
    const auto& t = venda_.Tabelas();
    const Troco tr = TrocoAtual();
    const bool prazo = pagina_ == Pagina::Prazo;
    // The cash page's amounts as they stand; on credit only the entry's, when the plan has one.
    Pagos pagos;
    Currency troco;
    if (!prazo) {
        pagos = pagos_;
        troco = tr.troco;
    } else if (temEntrada_) {
        const ColunasEntrada e = CabecalhoDaEntrada(pagos_, tr.troco, true);
        pagos = e.pagos;
        troco = e.troco;
    }
    const bool cartao = pagos.cartao > Currency();
    const auto texto = [cartao](const QString& v) { return cartao && !v.isEmpty() ? ValorPagamento(v) : ValorPagamento(); };
    QP(db,
       QStringLiteral("UPDATE ") + t.vendas1 +
           QStringLiteral(" SET tipo = $1, dinheiro = $2, cartao = $3, ticket = $4, outros = $5, cheque_bom = $6, "
                          "cheque_pre = $7, vale_compra = $8, troco = $9, desconto = $10, total = $11, tipo_cartao = "
                          "$12, bandeira = $13, tipo_cartao_credito = $14, descricao_cartao = $15, descricao = $16, "
                          "usar_cashback = $17, descricao_outros = $18, antecipacao = $19, descricao_chequepre = $20, "
                          "juros = $21, juros_porc = $22, frete = $23, comissao = $24, desconto_porc = $25, boleto = "
                          "$26, possui_nota = $27, valor_farmaciapopular = $28 WHERE numero = 0"),
       {prazo ? QStringLiteral("P") : QStringLiteral("V"), MoedaTexto(pagos.dinheiro), MoedaTexto(pagos.cartao),
        MoedaTexto(pagos.ticket), MoedaTexto(pagos.outros), MoedaTexto(pagos.chequeBom), MoedaTexto(pagos.chequePre),
        MoedaTexto(pagos.valeCompra), MoedaTexto(troco),
        MoedaTexto(descontoUN ? venda_.Cabecalho().totais.desconto : desconto_), MoedaTexto(total_), texto(tipoCartao),
        texto(bandeira), texto(tipoCartaoCredito), texto(descricaoCartao),
        plano_.isEmpty() ? ValorPagamento() : ValorPagamento(plano_),
        saldoCashBack > Currency() ? QStringLiteral("true") : QStringLiteral("false"),
        saldoCashBack > Currency()                ? QStringLiteral("CashBack")
        : descricaoOutros.trimmed().isEmpty() ? QStringLiteral("Outros")
                                              : descricaoOutros.trimmed().left(20),
        cartao && antecipacao ? QStringLiteral("S") : QStringLiteral("N"),
        !prazo && quantidadeCheques_ > 0 && pagos.chequePre > Currency() ? ValorPagamento(QString::number(quantidadeCheques_))
                                                                         : ValorPagamento(),
        MoedaTexto(juros_), jurosPorc_.toShortString(), MoedaTexto(frete_), comissao_.toShortString(),
        (descontoUN ? venda_.Cabecalho().totais.descontoPorc : descontoPorc_).toShortString(),
        gerarBoleto ? QStringLiteral("S") : QStringLiteral("N"), possuiNota ? QStringLiteral("S") : QStringLiteral("N"),
        // the part the popular-pharmacy programme pays, which the coupon declares besides the
        // customer's payment (none outside a pharmacy's programme lines)
        MoedaTexto(venda_.Cabecalho().totais.subtotalDatasus)});
    QP(db, QStringLiteral("DELETE FROM ") + t.vendas3);
    for (const Parcela& p : parcelas_)
        QP(db, QStringLiteral("INSERT INTO ") + t.vendas3 + QStringLiteral(" (vencimento, valor, numero_parcela) VALUES "
                                                                          "($1, $2, $3)"),
           {p.vencimento.toString(Qt::ISODate), MoedaTexto(p.valor), QString::number(p.numeroParcela)});
    QP(db, QStringLiteral("DELETE FROM ") + t.vendas4);
    if (cartao)
        for (const Parcela& p : cartoes_)
            QP(db, QStringLiteral("INSERT INTO ") + t.vendas4 + QStringLiteral(" (vencimento, valor) VALUES ($1, $2)"),
               {p.vencimento.toString(Qt::ISODate), MoedaTexto(p.valor)});
    QP(db, QStringLiteral("DELETE FROM ") + t.vendas5);
    if (pagos.chequePre > Currency())
        for (const ChequePagamento& c : cheques_)
            QP(db, QStringLiteral("INSERT INTO ") + t.vendas5 + QStringLiteral(" (") + ColunasCheque() +
                       QStringLiteral(") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, "
                                      "$17, $18, $19, $20, $21, $22)"),
               ValoresCheque(c));
    gravarCashBack();
    QP(db, QStringLiteral("DELETE FROM ") + t.formasPagamento);
    if (!prazo || temEntrada_)
        for (const LinhaForma& f : formas_)
            QP(db, QStringLiteral("INSERT INTO ") + t.formasPagamento +
                       QStringLiteral(" (numero, id_grupo_forma_pagamento, id_forma_pagamento, valor, "
                                      "parcelas_cartao_credito) VALUES (0, $1, $2, $3, $4)"),
               {QString::number(f.idGrupo), QString::number(f.idForma), MoedaTexto(f.valor),
                f.parcelasCartao > 0 ? ValorPagamento(QString::number(f.parcelasCartao)) : ValorPagamento()});
}

namespace {

void Pagar(TelaVenda::VendaAberta& venda, const ContextoPagamento& c, platform::Interlocutor& quem,
           ResultadoPagamento& res);

}  // namespace

ResultadoPagamento PagtosClick(TelaVenda::VendaAberta& venda, const ContextoPagamento& c, platform::Interlocutor& quem)
{
    ResultadoPagamento res;
    try {
        Pagar(venda, c, quem, res);
    } catch (const EDatabaseError& e) {
        if (!e.IsConnectionLost()) throw;
        // The driver's words say nothing to the cashier; what became of the sale does. Before the
        // posting nothing was written; after it the sale is posted, whatever failed next.
        res.conexaoPerdida = true;
        res.mensagem = res.lancado
                           ? QStringLiteral("A venda nº %1 foi lançada, mas a conexão com o banco de dados foi perdida "
                                            "logo depois: a próxima venda começa quando o servidor voltar.")
                                 .arg(res.numero)
                           : QStringLiteral("A conexão com o banco de dados foi perdida e a venda não foi lançada: ela "
                                            "continua em aberto nesta estação e pode ser confirmada de novo quando o "
                                            "servidor voltar.");
    }
    return res;
}

namespace {

void Pagar(TelaVenda::VendaAberta& venda, const ContextoPagamento& c, platform::Interlocutor& quem,
           ResultadoPagamento& res)
{
    QSqlDatabase db = venda.Banco();
    // a budget or order pulled by halves when the connection fell comes out before anything is paid
    if (venda.RetirarPuxadasPendentes()) {
        res.mensagem = QStringLiteral("Um orçamento ou ordem de serviço que não pôde ser puxado inteiro quando a conexão "
                                      "caiu foi retirado da venda: confira os itens e puxe-o de novo antes de pagar.");
        quem.aviso(res.mensagem);
        return;
    }
    QString problema;
    venda.VerificaLoteGrade(true, &problema);
    const auto& cab = venda.Cabecalho();
    TelaVenda::DadosPagamento d;
    d.codigoCliente = cab.codigoCliente > 0 ? QString::number(cab.codigoCliente) : QString();
    d.codigoVendedor = cab.codigoVendedor > 0 ? QString::number(cab.codigoVendedor) : QString();
    d.vendedorDispensado = venda.VendedorDispensado();
    d.mecanicoVisivel = TelaVenda::MecanicoNaTela(TelaVenda::DesenharTela(TelaVenda::LerEntradaLayout(db, 1366)));
    d.codigoMecanico = cab.codigoMecanico > 0 ? QString::number(cab.codigoMecanico) : QString();
    d.exigeObs = venda.Parametros().exigeObs;
    d.obs = cab.obs1;
    if (!problema.isEmpty()) d.problemaGradeLote = problema;
    d.itens = int(venda.Itens().size());
    d.servicos = int(venda.Servicos().size());
    d.subTotal = cab.totais.subTotal;
    d.subtotalDatasus = cab.totais.subtotalDatasus;
    d.ramoAtividade = venda.Parametros().ramoAtividade;
    for (const auto& it : venda.Itens()) d.farmaciaPopular.push_back({it.fp, it.autorizacao});
    if (const auto r = TelaVenda::VerificaPagamento(d)) {
        MostrarRecusaPagamento(*r, quem);
        res.mensagem = r->mensagem;
        res.foco = r->foco;
        return;
    }
    bool limiteAceito = false;
    if (cab.tipo == QLatin1String("P")) {
        const auto r = QP(db, QStringLiteral("SELECT COALESCE((SELECT limite FROM clientes WHERE codigo = $1::integer), "
                                             "0), COALESCE((SELECT SUM(valor) FROM receber WHERE codigo_cliente = "
                                             "$1::integer AND recebido = 'N'), 0)"),
                          {QString::number(cab.codigoCliente)});
        if (!r.vazio() && TelaVenda::UltrapassaLimite(MoedaPagamento(r.linhas[0][0]), MoedaPagamento(r.linhas[0][1]),
                                                      cab.totais.subTotal)) {
            if (!quem.pergunta(TelaVenda::kPerguntaLimite)) return;
            limiteAceito = true;
        }
    }
    PagamentoAberto pag(venda);
    pag.usarInterlocutor(quem);
    // The customer's cashback balance and group discount, in one round trip.
    const auto extra = QP(db, QStringLiteral("SELECT (SELECT saldo FROM saldo_cashback WHERE codigo_cliente = $1::integer "
                                             "ORDER BY id DESC LIMIT 1), (SELECT g.desconto FROM grupos_clientes g, "
                                             "clientes c WHERE c.codigo = $1::integer AND c.codigo_grupo = g.codigo)"),
                          {QString::number(cab.codigoCliente)});
    const Currency saldo = extra.vazio() ? Currency() : MoedaPagamento(extra.linhas[0][0]);
    if (saldo > Currency() &&
        quem.pergunta(QStringLiteral("Deseja utilizar o valor disponível de CashBack? \rSaldo atual de R$ ") +
                          saldo.toStringBR(2, true))) {
        pag.saldoCashBack = saldo;
        pag.DefinirValor(QStringLiteral("OUTROS"), TelaVenda::CashBackUsado(pag.Total(), saldo));
    }
    if (!extra.vazio() && extra.linhas[0][1]) {
        const TelaVenda::DescontoGrupo g = TelaVenda::DescontoDoGrupo(
            cab.totais.subTotal, Decimal::fromString(TxtPagamento(extra.linhas[0][1])), pag.descontoUN);
        if (!g.aviso.isEmpty()) quem.alerta(g.aviso);
        if (g.desconto) pag.DefinirDesconto(g.desconto->roundABNT(2));
    }
    if (c.dialogo) c.dialogo(pag);
    else pag.Retornar();
    if (pag.continuarVenda) {
        // the cashier's tick of the store credit stays with the sale for its next payment (a
        // credit page without an entry has no box to remember)
        if (pag.pagina() == Pagina::Vista || pag.TemEntrada()) venda.LembrarValeCompra(pag.UsarValeCompra());
        return;
    }

    // The register as the database holds it at this moment: one opened since the program started
    // (the room's sale opens with no register check) is the one the sale goes to.
    UFuncoesCaixa::StatusCaixaOk(false, false, venda.Banco());
    UFuncoesVendas::PedidoLancamento pedido;
    pedido.estacao = venda.Estacao();
    pedido.numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
    pedido.turno = UFuncoesCaixa::vTurno;
    pedido.idUsuario = UFuncoesCaixa::Host().UsuarioId();
    pedido.usuario = c.usuario.isEmpty() ? UFuncoesCaixa::Host().UsuarioNome() : c.usuario;
    pedido.tipoMesa = c.tipoMesa;
    pedido.ultimoItemMesa = cab.ultimoItemMesa;
    pedido.ultimoAdiantamentoMesa = cab.ultimoAdiantamentoMesa;
    pedido.estadiaApartamento = cab.estadiaApartamento;
    pedido.linhasMesa = cab.linhasMesa;
    pedido.versoesOrcamentos = cab.versoesOrcamentos;
    pedido.versoesOrdens = cab.versoesOrdens;
    pedido.versoesOtica = cab.versoesOtica;
    pedido.conferirLimite = !limiteAceito && !pag.LimiteAceito();
    pedido.fiscal = c.fiscal;
    pedido.pergunta = [&quem](const QString& t) { return quem.pergunta(t); };
    pedido.ramoAtividade = venda.Parametros().ramoAtividade;
    // the posting keeps the change as new credit only where the sale pays with store credit
    if (pag.Valor(QStringLiteral("VALE_COMPRA")) > Currency() && pag.TrocoAtual().troco > Currency())
        pedido.gerarCreditoComTroco = quem.pergunta(QStringLiteral("Gerar Crédito de Compra utilizando o troco?"));
    // A workshop's plate that finds no vehicle: registered by the posting when the cashier says so.
    if (venda.Parametros().incluirMecanico && !cab.placa.trimmed().isEmpty() &&
        cab.nomeCliente.trimmed().toUpper() != QLatin1String("CONSUMIDOR") &&
        QP(db, QStringLiteral("SELECT 1 FROM veiculos WHERE CASE WHEN $1::integer < 1 THEN upper(placa) = upper($2) "
                              "ELSE codigo = $1::integer END LIMIT 1"),
           {QString::number(cab.codigoVeiculo), cab.placa.trimmed()})
            .vazio())
        pedido.cadastrarVeiculo =
            quem.pergunta(QStringLiteral("Este veículo não está cadastrado, deseja cadastrar?"));
    const bool vista = pag.pagina() == Pagina::Vista;
    // A non-fiscal sale paid by card or PIX may go out fiscal: asked before anything is written.
    const QString np = ModoFiscalDoPagamento(
        venda.Cabecalho().np, pag.Valor(QStringLiteral("CARTAO")), pag.Valor(QStringLiteral("TICKET")),
        {venda.vSAT, venda.vNFCe, venda.Parametros().converteCartaoFiscal, venda.Parametros().convertePixFiscal},
        [&quem](const QString& t) { return quem.pergunta(t); });
    // A coupon above its ceiling is refused as the dialog refuses a SAT sale: nothing posted.
    if (np == QLatin1String("S") && np != venda.Cabecalho().np && pag.Total() > LimiteVendaSAT()) {
        res.mensagem = kMensagemLimiteSAT;
        quem.alerta(res.mensagem);
        return;
    }
    if (np != venda.Cabecalho().np) venda.DefinirModoFiscal(np);
    pag.Gravar();
    if (c.completarPedido) c.completarPedido(pedido);
    const UFuncoesVendas::ResultadoLancamento r = UFuncoesVendas::Lancar(db, pedido);
    res.lancado = r.lancado;
    res.numero = r.numero;
    res.mensagem = r.mensagem;
    if (!r.lancado) {
        quem.alerta(r.mensagem);
        return;
    }
    // The fiscal document's own word is always said; the plain confirmation as the shop chose.
    if (!r.mensagem.isEmpty()) quem.aviso(r.mensagem);
    else if (venda.Parametros().avisarVendaLancada) quem.aviso(QStringLiteral("Venda lançada com sucesso!"));
    if (!r.aviso.isEmpty()) quem.aviso(r.aviso);
    // The programme's confirmation, after the commit with the sale's own number.
    if (venda.Parametros().ramoAtividade == 4 && TelaVenda::FarmaciaPopularTela().confirmar &&
        std::any_of(venda.Itens().begin(), venda.Itens().end(), [](const TelaVenda::ItemAberto& i) { return i.fp; })) {
        try {
            TelaVenda::FarmaciaPopularTela().confirmar(venda, r.numero);
        } catch (const std::exception&) {
            quem.alerta(QStringLiteral("Não foi possivel cOncluir a Venda problemas no Farmacia Popular"));
        }
    }
    if (vista) {
        if (c.abrirGaveta) c.abrirGaveta();
        else UFuncoesCaixa::AbrirGavetaCaixa(db);
    }
    venda.IniciarVenda(false);
}

}  // namespace

QString TextoVendaLancada(const ResultadoPagamento& r)
{
    QString t = QStringLiteral("Venda nº %1 lançada com sucesso.").arg(r.numero);
    const QString m = r.mensagem.simplified();
    if (!m.isEmpty() && m != QLatin1String("Venda lançada com sucesso!")) t += QLatin1Char(' ') + m;
    return t;
}

}  // namespace PagamentoVenda
