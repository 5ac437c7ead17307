#include "sales/payment/pagamento_aberto.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/pg/pgdireto.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"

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

void MostrarRecusaPagamento(const TelaVenda::Recusa& r)
{
    if (r.caixa == TelaVenda::Caixa::Alerta) funcoes::Alerta(r.mensagem);
    else funcoes::Aviso(r.mensagem);
}

}  // namespace

PagamentoAberto::PagamentoAberto(TelaVenda::VendaAberta& venda) : venda_(venda)
{
    QSqlDatabase db = venda_.Banco();
    const auto& cab = venda_.Cabecalho();
    pagina_ = cab.tipo == QLatin1String("P") ? Pagina::Prazo : Pagina::Vista;
    subTotal_ = cab.totais.subTotal;
    desconto_ = cab.totais.desconto;
    // When the items carry their discounts the lines are already net: the header's discount (their
    // sum) is shown, not taken again.
    std::vector<TelaVenda::ItemTotal> itens;
    for (const auto& it : venda_.Itens())
        itens.push_back({it.linha.valorTotal, it.valorDatasus, it.linha.desconto, it.linha.descontoPorc});
    descontoUN = TelaVenda::DescontoDosItens(itens).descontoUN;
    const auto f = QP(db, QStringLiteral("SELECT tfp.id, tfp.id_grupo_forma_pagamento FROM tab_formas_pagamentos tfp "
                                         "JOIN tab_grupos_formas_pagamentos tg ON tg.id = tfp.id_grupo_forma_pagamento "
                                         "WHERE tfp.ativo = true AND tg.ativo = true ORDER BY tfp.id"));
    for (const auto& l : f.linhas) formasAtivas_.push_back({TxtPagamento(l[0]).toInt(), TxtPagamento(l[1]).toInt()});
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
        planos_.push_back(pl);
    }
    const auto par = QP(db, QStringLiteral("SELECT (SELECT controlar_cartoes::text FROM parametros_venda WHERE estacao = "
                                           "$1::integer), (SELECT obriga_cadastro_cheque::text FROM parametros_caixa "
                                           "WHERE estacao = $1::integer)"),
                        {QString::number(venda_.Estacao())});
    if (!par.vazio()) {
        controlarCartoes_ = TxtPagamento(par.linhas[0][0]).trimmed().toUpper() == QLatin1String("S");
        obrigaCadastroCheque_ = TxtPagamento(par.linhas[0][1]).trimmed().toUpper() == QLatin1String("S");
    }
    recalcular();
}

void PagamentoAberto::recalcular()
{
    CamposTotal c;
    c.subTotal = subTotal_;
    c.desconto = descontoUN ? Currency() : desconto_;
    c.descontoUN = descontoUN;
    total_ = TotalDoPagamento(c, RegraTotal::DescontoPorValor);
}

void PagamentoAberto::MudarPagina(Pagina p)
{
    if (p == Pagina::Prazo && venda_.Cabecalho().codigoCliente > 0) {
        const auto r = QP(venda_.Banco(),
                          QStringLiteral("SELECT permitir_venda_prazo FROM clientes WHERE codigo = $1::integer"),
                          {QString::number(venda_.Cabecalho().codigoCliente)});
        if (!r.vazio() && TxtPagamento(r.linhas[0][0]).trimmed().toUpper() == QLatin1String("N")) {
            funcoes::Alerta(QStringLiteral("Proibida venda a prazo para este cliente!"));
            p = Pagina::Vista;
        }
    }
    if ((p == Pagina::Prazo) != (venda_.Cabecalho().tipo == QLatin1String("P"))) venda_.AlterarTipoVenda();
    pagina_ = p;
    subTotal_ = venda_.Cabecalho().totais.subTotal;
    // The amounts of the other page do not follow.
    pagos_ = Pagos();
    formas_.clear();
    parcelas_.clear();
    plano_.clear();
    recalcular();
}

void PagamentoAberto::DefinirValor(const QString& coluna, Currency valor)
{
    Currency* c = pagos_.coluna(coluna);
    if (!c) return;
    const Currency anterior = *c;
    *c = valor;
    formas_ = AdicionarAlterarValoresFormasPagamentos(formasAtivas_, coluna, formas_, valor, anterior);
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
    recalcular();
}

Troco PagamentoAberto::TrocoAtual() const { return CalculaTroco(pagos_, usarValeCompra, total_); }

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
    ParametrosParcelas pp;
    parcelas_ = CalculaParcelas(*p, total_, venda_.Cabecalho().emissao, pp).parcelas;
    return true;
}

bool PagamentoAberto::Confirmar(CampoPagamento* campo)
{
    CampoPagamento foco = CampoPagamento::Nenhum;
    const auto recusa = [&](const QString& texto, CampoPagamento f, bool aviso = false) {
        if (aviso) funcoes::Aviso(texto);
        else funcoes::Alerta(texto);
        foco = f;
        if (campo) *campo = foco;
        return false;
    };
    const auto& cab = venda_.Cabecalho();
    if (cab.codigoCliente <= 0)
        return recusa(QStringLiteral("CLiente não informado! Favor informe o cliente"), CampoPagamento::Nenhum);
    if (cab.codigoVendedor <= 0)
        return recusa(QStringLiteral("Vendedor não informado! Favor informe o vendedor"), CampoPagamento::Nenhum);
    const Troco t = TrocoAtual();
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
                                                      total_) &&
            !funcoes::Pergunta(QStringLiteral("O Cliente Ultrapassou Seu Limite De Compra !\nDeseja Continuar mesmo "
                                              "Assim ?")))
            return false;
        usarValeCompra = false;
        if (parcelas_.empty())
            return recusa(QStringLiteral("Parcelamento não informado !"), CampoPagamento::ListaParcelas, true);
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
                return recusa(QStringLiteral("Selecione o tipo do cartão!"), CampoPagamento::Cartao);
            if (bandeira.isEmpty())
                return recusa(QStringLiteral("Selecione a Bandeira do cartão!"), CampoPagamento::Cartao);
        }
        if (t.troco.roundABNT(2).isNegative())
            return recusa(QStringLiteral("Venda A Vista não Pode Deixar Débito !"), CampoPagamento::Dinheiro, true);
    }
    if (obrigaCadastroCheque_) {
        const auto r = QP(venda_.Banco(), QStringLiteral("SELECT pk FROM ") + venda_.Tabelas().vendas5 +
                                              QStringLiteral(" WHERE dados = 'N' ORDER BY pk LIMIT 1"));
        if (!r.vazio())
            return recusa(QStringLiteral("Algum(s) cheque(s) não foram cadastrados, Verifique!"), CampoPagamento::Nenhum);
    }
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
    const bool cartao = pagos_.cartao > Currency();
    QP(db,
       QStringLiteral("UPDATE ") + t.vendas1 +
           QStringLiteral(" SET tipo = $1, dinheiro = $2, cartao = $3, ticket = $4, outros = $5, cheque_bom = $6, "
                          "cheque_pre = $7, vale_compra = $8, troco = $9, desconto = $10, total = $11, tipo_cartao = "
                          "$12, bandeira = $13, tipo_cartao_credito = $14, descricao_cartao = $15, descricao = $16, "
                          "usar_cashback = $17, descricao_outros = $18 WHERE numero = 0"),
       {prazo ? QStringLiteral("P") : QStringLiteral("V"), MoedaTexto(prazo ? Currency() : pagos_.dinheiro),
        MoedaTexto(prazo ? Currency() : pagos_.cartao), MoedaTexto(prazo ? Currency() : pagos_.ticket),
        MoedaTexto(prazo ? Currency() : pagos_.outros), MoedaTexto(prazo ? Currency() : pagos_.chequeBom),
        MoedaTexto(prazo ? Currency() : pagos_.chequePre), MoedaTexto(usarValeCompra ? pagos_.valeCompra : Currency()),
        MoedaTexto(prazo ? Currency() : tr.troco), MoedaTexto(descontoUN ? venda_.Cabecalho().totais.desconto : desconto_),
        MoedaTexto(total_), cartao && !tipoCartao.isEmpty() ? ValorPagamento(tipoCartao) : ValorPagamento(),
        cartao && !bandeira.isEmpty() ? ValorPagamento(bandeira) : ValorPagamento(),
        cartao && !tipoCartaoCredito.isEmpty() ? ValorPagamento(tipoCartaoCredito) : ValorPagamento(),
        cartao && !descricaoCartao.isEmpty() ? ValorPagamento(descricaoCartao) : ValorPagamento(), plano_.isEmpty() ? ValorPagamento() : ValorPagamento(plano_),
        saldoCashBack > Currency() ? QStringLiteral("true") : QStringLiteral("false"),
        saldoCashBack > Currency() ? QStringLiteral("CashBack") : QStringLiteral("Outros")});
    QP(db, QStringLiteral("DELETE FROM ") + t.vendas3);
    for (const Parcela& p : parcelas_)
        QP(db, QStringLiteral("INSERT INTO ") + t.vendas3 + QStringLiteral(" (vencimento, valor, numero_parcela) VALUES "
                                                                          "($1, $2, $3)"),
           {p.vencimento.toString(Qt::ISODate), MoedaTexto(p.valor), QString::number(p.numeroParcela)});
    QP(db, QStringLiteral("DELETE FROM ") + t.formasPagamento);
    if (!prazo)
        for (const LinhaForma& f : formas_)
            QP(db, QStringLiteral("INSERT INTO ") + t.formasPagamento +
                       QStringLiteral(" (numero, id_grupo_forma_pagamento, id_forma_pagamento, valor, "
                                      "parcelas_cartao_credito) VALUES (0, $1, $2, $3, $4)"),
               {QString::number(f.idGrupo), QString::number(f.idForma), MoedaTexto(f.valor),
                f.parcelasCartao > 0 ? ValorPagamento(QString::number(f.parcelasCartao)) : ValorPagamento()});
}

ResultadoPagamento PagtosClick(TelaVenda::VendaAberta& venda, const ContextoPagamento& c)
{
    ResultadoPagamento res;
    QSqlDatabase db = venda.Banco();
    QString problema;
    venda.VerificaLoteGrade(true, &problema);
    const auto& cab = venda.Cabecalho();
    TelaVenda::DadosPagamento d;
    d.codigoCliente = cab.codigoCliente > 0 ? QString::number(cab.codigoCliente) : QString();
    d.codigoVendedor = cab.codigoVendedor > 0 ? QString::number(cab.codigoVendedor) : QString();
    d.obs = cab.obs1;
    if (!problema.isEmpty()) d.problemaGradeLote = problema;
    d.itens = int(venda.Itens().size());
    d.servicos = int(venda.Servicos().size());
    d.subTotal = cab.totais.subTotal;
    d.subtotalDatasus = cab.totais.subtotalDatasus;
    d.ramoAtividade = venda.Parametros().ramoAtividade;
    for (const auto& it : venda.Itens()) d.farmaciaPopular.push_back({it.fp, QString()});
    if (const auto r = TelaVenda::VerificaPagamento(d)) {
        MostrarRecusaPagamento(*r);
        res.mensagem = r->mensagem;
        return res;
    }
    if (cab.tipo == QLatin1String("P")) {
        const auto r = QP(db, QStringLiteral("SELECT COALESCE((SELECT limite FROM clientes WHERE codigo = $1::integer), "
                                             "0), COALESCE((SELECT SUM(valor) FROM receber WHERE codigo_cliente = "
                                             "$1::integer AND recebido = 'N'), 0)"),
                          {QString::number(cab.codigoCliente)});
        if (!r.vazio() &&
            TelaVenda::UltrapassaLimite(MoedaPagamento(r.linhas[0][0]), MoedaPagamento(r.linhas[0][1]),
                                        cab.totais.subTotal) &&
            !funcoes::Pergunta(TelaVenda::kPerguntaLimite))
            return res;
    }
    PagamentoAberto pag(venda);
    // The customer's cashback balance and group discount, in one round trip.
    const auto extra = QP(db, QStringLiteral("SELECT (SELECT saldo FROM saldo_cashback WHERE codigo_cliente = $1::integer "
                                             "ORDER BY id DESC LIMIT 1), (SELECT g.desconto FROM grupos_clientes g, "
                                             "clientes c WHERE c.codigo = $1::integer AND c.codigo_grupo = g.codigo)"),
                          {QString::number(cab.codigoCliente)});
    const Currency saldo = extra.vazio() ? Currency() : MoedaPagamento(extra.linhas[0][0]);
    if (saldo > Currency() &&
        funcoes::Pergunta(QStringLiteral("Deseja utilizar o valor disponível de CashBack? \rSaldo atual de R$ ") +
                          saldo.toStringBR(2, true))) {
        pag.saldoCashBack = saldo;
        pag.DefinirValor(QStringLiteral("OUTROS"), TelaVenda::CashBackUsado(pag.Total(), saldo));
    }
    if (!extra.vazio() && extra.linhas[0][1]) {
        const TelaVenda::DescontoGrupo g = TelaVenda::DescontoDoGrupo(
            cab.totais.subTotal, Decimal::fromString(TxtPagamento(extra.linhas[0][1])), pag.descontoUN);
        if (!g.aviso.isEmpty()) funcoes::Alerta(g.aviso);
        if (g.desconto) pag.DefinirDesconto(g.desconto->roundABNT(2));
    }
    if (c.dialogo) c.dialogo(pag);
    else pag.Retornar();
    if (pag.continuarVenda) return res;

    UFuncoesVendas::PedidoLancamento pedido;
    pedido.estacao = venda.Estacao();
    pedido.numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
    pedido.turno = UFuncoesCaixa::vTurno;
    pedido.idUsuario = UFuncoesCaixa::Host().UsuarioId();
    pedido.usuario = c.usuario.isEmpty() ? UFuncoesCaixa::Host().UsuarioNome() : c.usuario;
    pedido.tipoMesa = c.tipoMesa;
    pedido.fiscal = c.fiscal;
    pedido.ramoAtividade = venda.Parametros().ramoAtividade;
    if (pag.usarValeCompra && pag.TrocoAtual().troco > Currency())
        pedido.gerarCreditoComTroco = funcoes::Pergunta(QStringLiteral("Gerar Crédito de Compra utilizando o troco?"));
    const bool vista = pag.pagina() == Pagina::Vista;
    pag.Gravar();
    const UFuncoesVendas::ResultadoLancamento r = UFuncoesVendas::Lancar(db, pedido);
    res.lancado = r.lancado;
    res.numero = r.numero;
    res.mensagem = r.mensagem;
    if (!r.lancado) {
        funcoes::Alerta(r.mensagem);
        return res;
    }
    funcoes::Aviso(r.mensagem.isEmpty() ? QStringLiteral("Venda lançada com sucesso!") : r.mensagem);
    if (!r.aviso.isEmpty()) funcoes::Aviso(r.aviso);
    if (vista) {
        if (c.abrirGaveta) c.abrirGaveta();
        else UFuncoesCaixa::AbrirGavetaCaixa(db);
    }
    venda.IniciarVenda(false);
    return res;
}

}  // namespace PagamentoVenda
