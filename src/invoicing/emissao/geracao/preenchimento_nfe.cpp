// The document's groups from the note's rows: identification, emitter, recipient and places,
// items, totals, transport, billing, payment, readers and additional information.

#include "invoicing/emissao/geracao/gerador_nfe.h"
#include "fiscal/framework/regime_tributario.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "invoicing/emissao/totais_nfe.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QRegularExpression>

namespace nfegeracao {

namespace {

using Qt::StringLiterals::operator""_s;

// Keeps the digits and drops the rest, so "12.345-678" becomes "12345678". Text without digits,
// and empty text, gives an empty string, which the numeric callers then turn into 0.
QString digitosPreencher(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

// A CEP is kept as a number, so "01310-100" gives 1310100: the leading zero is lost here and has
// to come back when the number is written as text. A blank CEP gives 0.
int cepPreencher(const QString& s) { return digitosPreencher(s).toInt(); }

TDateTime dataHoraPreencher(const QDate& d, const QTime& t)
{
    // An invalid date gives a default TDateTime whatever the time is. A valid date without a
    // usable time is taken at midnight, so a blank hour column does not lose the date.
    return d.isValid() ? TDateTime::fromQDateTime(QDateTime(d, t.isValid() ? t : QTime(0, 0))) : TDateTime();
}

// The argument is the number stored in geral_formaemissao, not the tpEmis digit. The constructor
// of PassosPreenchimento passes 3 and 4 itself for notes stored as DPEC or FS-DA, so those two
// cases must keep their meaning. A number not listed here means normal emission.
TpcnTipoEmissao tipoEmissaoPreencher(int forma)
{
    switch (forma) {
    case 2: return teSCAN;
    case 3: return teDPEC;
    case 4: return teFSDA;
    case 5: return teSVCAN;
    default: return teNormal;
    }
}

// The tpEmis digit of a key's 35th position.
int digitoEmissaoPreencher(TpcnTipoEmissao t)
{
    // These digits do not match the stored form numbers: form 3 becomes teDPEC in
    // tipoEmissaoPreencher, and its digit here is 4. Identificacao compares the result with the
    // stored key, so a wrong digit would make it discard a random code it should keep.
    switch (t) {
    case teSCAN: return 3;
    case teDPEC: return 4;
    case teFSDA: return 5;
    case teSVCAN: return 6;
    default: return 1;
    }
}

// The key column wins when it holds exactly 44 digits once punctuation is removed. Otherwise the
// key is taken from the Id attribute of the stored XML. The result is either 44 digits or empty,
// so callers can test the size before cutting positions out of it.
QString chaveGuardadaPreencher(const RegistroNFe& nota)
{
    const QString chave = digitosPreencher(nota.Texto(u"chave_nfe"_s));
    if (chave.size() == 44)
        return chave;
    // Static, so the pattern is built once and shared by later calls. It expects the attribute in
    // double quotes with the "NFe" prefix, and captures the digits without that prefix.
    static const QRegularExpression id(u"Id=\"NFe(\\d{44})\""_s);
    const QRegularExpressionMatch m = id.match(nota.Texto(u"arquivo_gerado"_s));
    return m.hasMatch() ? m.captured(1) : QString();
}

// A plain text search for the first element of that name, not an XML parse. It matches an opening
// tag without attributes or prefix, and returns the content as it stands, with entities left
// undecoded. A missing or unclosed element gives an empty string.
QString elementoPreencher(const QString& xml, const QString& nome)
{
    const qsizetype a = xml.indexOf(u'<' + nome + u'>');
    if (a < 0)
        return {};
    // The 2 skips the '<' and '>' around the name: for "dhCont", six letters long, the content
    // starts 8 characters after the tag does.
    const qsizetype ini = a + nome.size() + 2;
    const qsizetype fim = xml.indexOf(u"</"_s + nome + u'>', ini);
    return fim < 0 ? QString() : xml.mid(ini, fim - ini);
}

// The columns of an address: the customer's own, or the note's other delivery place.
struct ColunasEnderecoPreencher {
    // The initialisers below are positional, so a change in the order of these members must be
    // repeated in both tables or columns will silently swap. "municipio" names the column of the
    // city's code and "cidade" the column of its name.
    const char16_t *logradouro, *numero, *complemento, *bairro, *municipio, *cidade, *uf;
};
constexpr ColunasEnderecoPreencher kEnderecoClientePreencher{u"endereco", u"numero", u"complemento", u"bairro",
                                                            u"codigo_cidade", u"nome_cidade", u"nome_estado"};
constexpr ColunasEnderecoPreencher kEnderecoEntregaPreencher{u"endereco_entrega", u"numero_entrega", u"complemento_entrega",
                                                            u"bairro_entrega", u"codigo_cidade_entrega", u"cidade_entrega",
                                                            u"estado_entrega"};

// Fills just the seven fields that both column sets have. CEP, country and telephone are left as
// they were, and enderecoClientePreencher adds them for the customer's own address.
void enderecoPreencher(TEnderecoNFe& e, const RegistroNFe& r, const ColunasEnderecoPreencher& k)
{
    const auto col = [](const char16_t* c) { return QString::fromUtf16(c); };
    e.xLgr = r.Aparado(col(k.logradouro));
    e.nro = r.Aparado(col(k.numero));
    e.xCpl = r.Aparado(col(k.complemento));
    e.xBairro = r.Aparado(col(k.bairro));
    // The digits are taken first so that a code stored with punctuation still converts. A blank
    // code gives 0.
    e.cMun = int(digitosPreencher(r.Texto(col(k.municipio))).toLongLong());
    e.xMun = r.Aparado(col(k.cidade));
    e.UF = r.Aparado(col(k.uf));
}

// For addresses in Brazil: the country is written as a constant (1058), not read from the row.
// Destinatario fills a foreign recipient's address by hand and must not come through here.
void enderecoClientePreencher(TEnderecoNFe& e, const RegistroNFe& c)
{
    enderecoPreencher(e, c, kEnderecoClientePreencher);
    e.CEP = cepPreencher(c.Texto(u"cep"_s));
    e.cPais = 1058;
    e.xPais = u"BRASIL"_s;
    e.fone = digitosPreencher(c.Texto(u"telefone"_s));
}

// The kind's number when it is filled; a row without the kind (or with the kind's number blank) gives the
// number that is filled, so a customer registered with a CPF alone is no "CNPJ - Conteúdo inválido".
QString documentoClientePreencher(const RegistroNFe& c)
{
    const QString cpf = digitosPreencher(c.Texto(u"cpf"_s)), cnpj = digitosPreencher(c.Texto(u"cnpj"_s));
    const QString pessoa = c.Aparado(u"pessoa"_s).toUpper();
    if (pessoa == u"F"_s && !cpf.isEmpty()) return cpf;
    if (pessoa == u"J"_s && !cnpj.isEmpty()) return cnpj;
    // Reached when the kind is missing, or when the number of the stated kind is blank. A row
    // marked "F" with no CPF but with a CNPJ gives the CNPJ; with no kind and both numbers filled,
    // the CNPJ wins; with neither, the result is empty. Transporte uses the same rule for the
    // carrier.
    return cnpj.isEmpty() ? cpf : cnpj;
}

// Copies one item row into the shape TotalizarItens takes. The values come from the stored columns
// and not from the det, so the totals built from them are independent of what PreencherItemNFe
// wrote and can be compared with it at the end. PIS and COFINS are not carried; their totals come
// from somas.
nfeemissao::ItemTotalNFe itemTotalPreencher(const RegistroNFe& r)
{
    nfeemissao::ItemTotalNFe i;
    i.servico = r.Aparado(u"p_s"_s).toUpper() == u"S"_s;
    i.cstIcms = r.Texto(u"cst_icms"_s);
    i.cstIpi = r.Texto(u"cst_ipi"_s);
    // Null alone becomes "P". An empty string that is not null passes through unchanged.
    i.ipiTipoCalculo = r.Nulo(u"ipi_tipo_calculo"_s) ? u"P"_s : r.Texto(u"ipi_tipo_calculo"_s);
    i.valorTotal = r.Moeda(u"valor_total"_s);
    i.baseIcms = r.Moeda(u"base_icms"_s);
    i.valorIcms = r.Moeda(u"valor_icms"_s);
    i.vdif = r.Moeda(u"vdif"_s);
    i.baseSubs = r.Moeda(u"base_subs"_s);
    i.valorSubs = r.Moeda(u"valor_subs"_s);
    i.baseIpi = r.Moeda(u"base_ipi"_s);
    i.valorIpi = r.Moeda(u"valor_ipi"_s);
    i.valorDevolucaoIpi = r.Moeda(u"valor_devolucao_ipi"_s);
    i.ipiQtdUnPadrao = r.Moeda(u"ipi_qtd_un_padrao"_s);
    i.ipiValorUn = r.Moeda(u"ipi_valor_un"_s);
    i.reducaoIssqn = r.Numero(u"reducao_issqn"_s);
    return i;
}

QString brPreencher(Currency c) { return c.toStringBR(2, true); }

// The steps of one fill, over the rows of the note and what the earlier steps decided.
struct PassosPreenchimento {
    // References to the data, the document and the installation are kept, not copies, so all three
    // must outlive this object. The body settles the values that several steps share (regime,
    // layout, emission form, foreign or not), so that no step decides them again differently.
    PassosPreenchimento(const DadosGeracaoNFe& dados, TNFe& documento, const InstalacaoGeracaoNFe& instalacao, QDateTime momento)
        : d(dados), nfe(documento), inst(instalacao), agora(std::move(momento)), p(dados.parametros), n(dados.nota), c(dados.cliente),
          ide(documento.Ide), dest(documento.Dest), tot(documento.Total.ICMSTot)
    {
        regime = int(p.Inteiro(u"geral_regimecrt"_s));
        const QString versao = p.Aparado(u"webservice_versao"_s);
        // A blank version means layout 4.00. Any text other than exactly "4.00" selects the 3.10
        // branches.
        v400 = versao.isEmpty() || versao == u"4.00"_s;
        // the emission form: a note stored in contingency keeps its own
        status = n.Aparado(u"status"_s);
        int forma = int(p.Inteiro(u"geral_formaemissao"_s));
        if (status == u"DPEC"_s)
            forma = 3;
        else if (status == u"FS-DA"_s)
            forma = 4;
        // Converted after the status has had its say: with the installation set to normal
        // emission, a note stored as "FS-DA" still gives form 4 and teFSDA.
        tpEmis = tipoEmissaoPreencher(forma);
        // A missing customer row or a null country counts as Brazil. This flag decides the
        // recipient's document and address, the destination of the operation and whether the
        // interstate sharing can apply.
        estrangeiro = c.Existe() && !c.Nulo(u"codigo_pais"_s) && c.Aparado(u"codigo_pais"_s) != u"1058"_s;
        ufEmitente = p.Aparado(u"emitente_uf"_s);
        tipo = n.Aparado(u"tipo"_s);
        emissao = n.Data(u"emissao"_s);
    }

    // Must run first. Emitente takes the city code from here; Destinatario, Itens and Transporte
    // read idDest; Totais may fall back on dEmi; and LeitoresECupons appends to the same list of
    // references.
    void Identificacao()
    {
        nfe.infNFe.SetVersao(v400 ? 4.00 : 3.10);
        ide.natOp = n.Aparado(u"natureza"_s);
        ide.modelo = 55;
        ide.serie = int(p.Inteiro(u"geral_serie"_s));
        // A series that is zero, negative or not filled in is issued as series 1.
        if (ide.serie <= 0)
            ide.serie = 1;
        ide.nNF = d.numero;
        // the note keeps the store's own wall clock: it is dated in the emitter state's zone
        ide.dEmi = HoraDaUF(dataHoraPreencher(n.Data(u"emissao"_s), n.Hora(u"hora_emissao"_s)), ufEmitente);
        if (n.Data(u"data_saida"_s).isValid())
            ide.dSaiEnt = HoraDaUF(dataHoraPreencher(n.Data(u"data_saida"_s), n.Hora(u"hora_saida"_s)), ufEmitente);
        ide.tpNF = n.Aparado(u"tipo_se"_s).startsWith(u'E', Qt::CaseInsensitive) ? tnEntrada : tnSaida;
        ide.tpAmb = p.Inteiro(u"webservice_ambiente"_s) == 0 ? taProducao : taHomologacao;
        ide.verProc = v400 ? u"4.00"_s : u"3.10"_s;
        // The state configured for the web service comes first, and the emitter's own state is
        // used when that one is blank.
        ide.cUF = UFtoCUF(p.Aparado(u"webservice_uf"_s).isEmpty() ? p.Aparado(u"emitente_uf"_s) : p.Aparado(u"webservice_uf"_s));
        ide.cMunFG = int(digitosPreencher(p.Texto(u"emitente_cod_cidade"_s)).toLongLong());
        // The note says the sheet its DANFE is printed on (geral_danfe, 1 landscape).
        ide.tpImp = p.Inteiro(u"geral_danfe"_s) == 1 ? tiPaisagem : tiRetrato;
        ide.tpEmis = tpEmis;
        const int finalidade = int(n.Inteiro(u"finalidade"_s));
        ide.finNFe = finalidade == 1 ? fnComplementar : finalidade == 2 ? fnAjuste : finalidade == 3 ? fnDevolucao : fnNormal;
        // Just "0" says the buyer is not the final consumer; a blank column counts as final.
        // Destinatario may still turn a "no" into a "yes", so later steps must read ide.indFinal
        // and not the column.
        ide.indFinal = n.Aparado(u"consumidor"_s).left(1) == u"0"_s ? cfNao : cfConsumidorFinal;
        const QString pres = n.Aparado(u"presencial"_s).left(1);
        // Decided on the first character of the column; a blank or unlisted value becomes
        // pcOutros.
        ide.indPres = pres == u"0"_s   ? pcNao
                      : pres == u"1"_s ? pcPresencial
                      : pres == u"2"_s ? pcInternet
                      : pres == u"3"_s ? pcTeleatendimento
                                       : pcOutros;
        // The foreign test has to come first, because a foreign customer's state would otherwise
        // be compared with the emitter's. The comparison is exact apart from surrounding blanks,
        // so a blank customer state counts as different and gives an interstate operation.
        ide.idDest = estrangeiro ? doExterior : c.Aparado(u"nome_estado"_s) != ufEmitente ? doInterestadual : doInterna;
        // In 4.00 the form of payment is told by the lines Pagamento writes, so this field is
        // filled for 3.10 alone.
        if (!v400)
            ide.indPag = tipo == u"0"_s ? ipVista : tipo == u"1"_s ? ipPrazo : ipOutras;
        if (tpEmis != teNormal) {
            // the contingency's own time and justification when it was stored in contingency before
            const QString xml = n.Texto(u"arquivo_gerado"_s);
            // the wall-clock time as written (the offset is the writer's own setting)
            const QDateTime antes = QDateTime::fromString(elementoPreencher(xml, u"dhCont"_s).left(19), Qt::ISODate);
            // Generating a contingency note again keeps the time the contingency began, instead of
            // moving it to now. From "2024-05-03T14:20:00-03:00" the first 19 characters are kept,
            // which drops the offset; HoraDaUF then supplies the zone. An unreadable time, or a
            // note not stored in contingency, takes the current time.
            ide.dhCont = antes.isValid() && (status == u"DPEC"_s || status == u"FS-DA"_s)
                             ? HoraDaUF(TDateTime::fromQDateTime(antes), ufEmitente)
                             : TDateTime::fromQDateTime(agora);  // the machine's clock: the writer dates it in the state's zone
            ide.xJust = n.Aparado(u"justificacontingencia"_s);
        }
        for (const QString& ref : d.referenciadas)
            ide.NFref.New()->refNFe = ref;

        // the random code: kept from a stored key of the same month and form
        const QString guardada = chaveGuardadaPreencher(n);
        // The positions count from 0 in the 44-digit key: year and month at 2, number at 25,
        // emission digit at 34, random code at 35. Note 1234 of May 2024 must show "2405" and
        // "000001234". Keeping the code lets a note generated again come out with the same key; if
        // the month, number or form changed, a new code is drawn.
        if (guardada.size() == 44 && emissao.isValid() && guardada.mid(2, 4) == emissao.toString(u"yyMM"_s)
            && guardada.mid(34, 1).toInt() == digitoEmissaoPreencher(tpEmis) && guardada.mid(25, 9).toInt() == d.numero)
            ide.cNF = guardada.mid(35, 8).toInt();
        else
            ide.cNF = GerarCodigoDFe(d.numero);
    }

    // Comes from the installation's settings and not from the note's rows, so it is the same for
    // each note this installation issues.
    void ResponsavelTecnico()
    {
        nfe.infRespTec.CNPJ = digitosPreencher(inst.respTecCnpj);
        nfe.infRespTec.xContato = inst.respTecContato;
        nfe.infRespTec.email = inst.respTecEmail;
        nfe.infRespTec.fone = digitosPreencher(inst.respTecFone);
    }

    void Emitente()
    {
        TEmit& e = nfe.Emit;
        bool crtOk = false;
        // The stored regime number is not the CRT of the layout: 0 is the Simples Nacional here,
        // while the layout numbers it 1. The conversion goes through regimetributario, and the
        // item and total steps go on using the stored number.
        e.CRT = StrToCRT(crtOk, regimetributario::Codigo(regimetributario::Documento::NFe, regime));
        e.CNPJCPF = digitosPreencher(p.Texto(u"emitente_cnpj"_s));
        // Removes the usual punctuation instead of keeping digits alone, so letters in the
        // registration survive.
        e.IE = p.Aparado(u"emitente_ie"_s).remove(u'.').remove(u'-').remove(u'/');
        e.xNome = p.Aparado(u"emitente_razaosocial"_s);
        e.xFant = p.Aparado(u"emitente_nomefantasia"_s);
        e.IM = p.Aparado(u"emitente_im"_s);
        // The layout accepts the CNAE together with the municipal registration, so it is left out
        // when there is no IM.
        e.CNAE = e.IM.isEmpty() ? QString() : digitosPreencher(p.Texto(u"emitente_cnae"_s));
        e.EnderEmit.xLgr = p.Aparado(u"emitente_logradouro"_s);
        e.EnderEmit.nro = p.Aparado(u"emitente_numero"_s);
        e.EnderEmit.xCpl = p.Aparado(u"emitente_complemento"_s);
        e.EnderEmit.xBairro = p.Aparado(u"emitente_bairro"_s);
        // Reuses the code read in Identificacao, so the emitter's city and the city of the taxable
        // event cannot differ.
        e.EnderEmit.cMun = ide.cMunFG;
        e.EnderEmit.xMun = p.Aparado(u"emitente_cidade"_s);
        e.EnderEmit.UF = ufEmitente;
        e.EnderEmit.CEP = cepPreencher(p.Texto(u"emitente_cep"_s));
        e.EnderEmit.fone = digitosPreencher(p.Texto(u"emitente_telefone"_s));
        e.EnderEmit.cPais = 1058;
        e.EnderEmit.xPais = u"BRASIL"_s;
    }

    // the recipient, the delivery place and the export
    void Destinatario()
    {
        const int contribuinte = int(c.Inteiro(u"contribuinte_icms"_s));
        // 1 is a taxpayer and 2 is exempt; anything else, a blank included, is a non-taxpayer. The
        // state registration below is sent for value 1 alone.
        dest.indIEDest = contribuinte == 1 ? inContribuinte : contribuinte == 2 ? inIsento : inNaoContribuinte;
        dest.IE = contribuinte == 1 ? digitosPreencher(c.Texto(u"ie"_s)) : QString();
        dest.xNome = c.Aparado(u"nome"_s);
        if (!c.Aparado(u"email"_s).isEmpty())
            dest.Email = c.Aparado(u"email"_s);
        if (estrangeiro) {
            // a foreign recipient is never an ICMS taxpayer here
            dest.indIEDest = inNaoContribuinte;
            dest.IE.clear();
            // The "rg" column holds the document of a foreign customer. CNPJCPF is not filled in
            // this branch.
            dest.idEstrangeiro = c.Aparado(u"rg"_s);
            dest.EnderDest.CEP = 0;
            dest.EnderDest.xLgr = c.Aparado(u"endereco"_s);
            dest.EnderDest.nro = u"0"_s;
            dest.EnderDest.xBairro = c.Aparado(u"bairro"_s);
            // 9999999, "EXTERIOR" and "EX" are the layout's fixed values for an address outside
            // Brazil; the real country goes in cPais and xPais.
            dest.EnderDest.cMun = 9999999;
            dest.EnderDest.xMun = u"EXTERIOR"_s;
            dest.EnderDest.UF = u"EX"_s;
            dest.EnderDest.fone = digitosPreencher(c.Texto(u"telefone"_s));
            dest.EnderDest.cPais = int(c.Inteiro(u"codigo_pais"_s));
            dest.EnderDest.xPais = c.Aparado(u"nome_pais"_s);
            // The place and state of departure belong to the shipment, so they are read from the
            // note and not from the customer.
            nfe.exporta.xLocExporta = n.Aparado(u"local_embarque"_s);
            nfe.exporta.UFSaidaPais = n.Aparado(u"uf_embarque"_s);
        } else {
            dest.CNPJCPF = documentoClientePreencher(c);
            enderecoClientePreencher(dest.EnderDest, c);
            // No delivery group is written without freight ("3") or when the place was never
            // chosen (null). Null has to be tested apart because 0 is a real choice, the
            // customer's own address. Choice 1 with a blank street writes nothing.
            if (n.Aparado(u"frete"_s) != u"3"_s && !n.Nulo(u"local_entrega"_s)) {
                TEntrega& ent = nfe.Entrega;
                if (n.Inteiro(u"local_entrega"_s) == 1 && !n.Aparado(u"endereco_entrega"_s).isEmpty()) {
                    // The note's delivery columns hold an address but no person, so the
                    // recipient's document and name are repeated.
                    ent.CNPJCPF = dest.CNPJCPF;
                    ent.xNome = dest.xNome;
                    enderecoPreencher(ent, n, kEnderecoEntregaPreencher);
                } else if (n.Inteiro(u"local_entrega"_s) == 0) {
                    ent.CNPJCPF = dest.CNPJCPF;
                    ent.xNome = dest.xNome;
                    enderecoClientePreencher(ent, c);
                }
            }
        }
        // A sale to someone who pays no ICMS inside the country ends with that buyer: the authority
        // refuses a note that says otherwise, whatever the form's "consumidor" was left at.
        if (dest.indIEDest == inNaoContribuinte && ide.idDest != doExterior)
            ide.indFinal = cfConsumidorFinal;
    }

    // the four note amounts spread by one rule over the product items
    bool Itens(QStringList& mensagens)
    {
        // One entry per item, services included as nullopt, so that index i in the shares is still
        // index i in d.itens.
        std::vector<std::optional<Currency>> totais;
        totais.reserve(d.itens.size());
        for (const ItemGeracaoNFe& it : d.itens)
            totais.push_back(it.item.Aparado(u"p_s"_s).toUpper() == u"S"_s ? std::nullopt
                                                                             : std::optional<Currency>(it.item.Moeda(u"valor_total"_s)));
        // Each part is rounded before the addition, because these are amounts in cents: 1.004 and
        // 1.004 give 2.00, while rounding their sum would give 2.01. The result is kept in the
        // member, so Totais writes as vOutro the very amount shared out here.
        outros = n.Moeda(u"valor_despesas"_s).roundABNT(2) + n.Moeda(u"despesa_financeira"_s).roundABNT(2)
                                + n.Moeda(u"embalagem"_s).roundABNT(2);
        // By the rule of RatearNFe, a discount of 10.00 over products of 100.00 and 200.00 gives
        // 3.33 and then the remaining 6.67; a service between them gets 0. The shares thus add up
        // to the amount of the note.
        const auto desconto = RatearNFe(n.Moeda(u"desconto"_s), totais);
        const auto frete = RatearNFe(n.Moeda(u"valor_frete"_s), totais);
        const auto seguro = RatearNFe(n.Moeda(u"valor_seguro"_s), totais);
        const auto despesas = RatearNFe(outros, totais);
        // Happens when an amount is above zero and there are no product totals to carry it, as in
        // a note of services alone with freight. It stops here, before the first det is created
        // and before the shares are dereferenced.
        if (!desconto || !frete || !seguro || !despesas) {
            mensagens << u"A nota não tem total de produtos para ratear o desconto, o frete, o seguro e as outras despesas."_s;
            return false;
        }
        const QDate corte(2016, 7, 1);
        ContextoItensNFe ctx;
        ctx.regimeCrt = regime;
        ctx.controlaArma = p.Logico(u"controla_arma"_s);
        ctx.ufCliente = c.Aparado(u"nome_estado"_s);
        ctx.municipioCliente = int(digitosPreencher(c.Texto(u"codigo_cidade"_s)).toLongLong());
        // Depends on Destinatario having run, since that step can still change indFinal and
        // indIEDest. The same answer goes to the items through ctx and to Totais through the
        // member, so the sharing amounts and their totals are switched on together. The cut-off
        // day itself is included.
        partilha = ctx.partilha = emissao.isValid() && emissao >= corte && !estrangeiro && ctx.ufCliente != ufEmitente
                       && ide.idDest == doInterestadual && ide.indFinal == cfConsumidorFinal && dest.indIEDest == inNaoContribuinte;
        std::vector<nfeemissao::ItemTotalNFe> linhasTotais;
        linhasTotais.reserve(d.itens.size());
        for (size_t i = 0; i < d.itens.size(); ++i) {
            const RateioItemNFe rateio{(*desconto)[i], (*frete)[i], (*seguro)[i], (*despesas)[i]};
            TDetCollectionItem& det = *nfe.Det.New();
            // Items are numbered from 1 while the vectors start at 0. A code or origin that cannot
            // be written raises from here, and nothing in this class catches it.
            PreencherItemNFe(det, d.itens[i], int(i) + 1, rateio, ctx, somas);
            // Must follow the filling of the det, since it adds up the values just written there.
            escritas.Somar(det, v400);
            linhasTotais.push_back(itemTotalPreencher(d.itens[i].item));
        }
        // Computed once after the loop and kept for Totais. It is the second, independent route to
        // the sums that escritas gathered from the dets.
        totaisItens = nfeemissao::TotalizarItens(linhasTotais, regime);
        return true;
    }

    // the entry form's totals of the same rows
    void Totais()
    {
        const nfeemissao::TotaisItensNFe& t = totaisItens;
        tot.vBC = t.baseIcms;
        tot.vICMS = t.valorIcms;
        tot.vBCST = t.baseSubs;
        tot.vST = t.icmsSubs;
        tot.vProd = t.valorProdutos;
        // Freight, insurance and discount are taken from the note, not added up from the items;
        // they match the dets because Itens shared out these same columns.
        tot.vFrete = n.Moeda(u"valor_frete"_s).roundABNT(2);
        tot.vSeg = n.Moeda(u"valor_seguro"_s).roundABNT(2);
        tot.vDesc = n.Moeda(u"desconto"_s).roundABNT(2);
        tot.vIPI = t.valorIpi;
        tot.vIPIDevol = t.ipiDevolvido;
        // PIS and COFINS come from the sums kept while the dets were filled, as the rows given to
        // TotalizarItens do not carry them.
        tot.vPIS = somas.vPIS;
        tot.vCOFINS = somas.vCOFINS;
        tot.vOutro = outros;
        // The stored value of the note is written as it is, not recalculated. Diferencas compares
        // it with the sum of its parts, so a stale value_nota stops the generation.
        tot.vNF = n.Moeda(u"valor_nota"_s).roundABNT(2);
        tot.vTotTrib = somas.tribImportacao + somas.tribFederal + somas.tribEstadual + somas.tribMunicipal;
        // Without the sharing these three fields are left untouched instead of being assigned a
        // zero.
        if (partilha) {
            tot.vFCPUFDest = somas.vFCPUFDest;
            tot.vICMSUFDest = somas.vICMSUFDest;
            tot.vICMSUFRemet = somas.vICMSUFRemet;
        }
        // The service totals exist just for notes with services. Their date is the departure date
        // when there is one, and otherwise the emission date set by Identificacao.
        if (t.valorServicos > Currency()) {
            TISSQNtot& iss = nfe.Total.ISSQNtot;
            iss.dCompet = n.Data(u"data_saida"_s).isValid() ? TDateTime::fromQDate(n.Data(u"data_saida"_s)) : ide.dEmi;
            iss.vServ = t.valorServicos;
            iss.vBC = t.baseIss;
            iss.vISS = somas.vISS;
        }
    }

    void Transporte()
    {
        const QString fr = n.Aparado(u"frete"_s);
        TTransp& tr = nfe.Transp;
        // "3" is no freight, "1" the recipient and "2" a third party. Any other value, a blank
        // included, is charged to the emitter.
        tr.modFrete = fr == u"3"_s ? mfSemFrete : fr == u"1"_s ? mfContaDestinatario : fr == u"2"_s ? mfContaTerceiros : mfContaEmitente;
        // Without freight neither the carrier nor the volumes are written, even when the rows
        // exist.
        if (fr != u"3"_s) {
            const RegistroNFe& tp = d.transportadora;
            if (tp.Existe()) {
                tr.Transporta.CNPJCPF = documentoClientePreencher(tp);
                tr.Transporta.xNome = tp.Aparado(u"nome"_s);
                const QString ie = tp.Aparado(u"inscricao"_s);
                // "Isento" in any mix of case is sent as the literal "ISENTO"; reducing it to
                // digits would leave it empty.
                tr.Transporta.IE = ie.compare(u"ISENTO"_s, Qt::CaseInsensitive) == 0 ? u"ISENTO"_s : digitosPreencher(ie);
                tr.Transporta.xEnder = tp.Aparado(u"endereco"_s);
                tr.Transporta.xMun = tp.Aparado(u"cidade"_s);
                tr.Transporta.UF = tp.Aparado(u"estado"_s);
                const QString placa = n.Aparado(u"placa_transportadora"_s).toUpper().remove(u'-');
                // An interstate operation goes without the vehicle group. Otherwise the plate is
                // sent in capitals without the hyphen: "abc-1d23" becomes "ABC1D23".
                if (!placa.isEmpty() && ide.idDest != doInterestadual) {
                    tr.veicTransp.placa = placa;
                    tr.veicTransp.UF = tp.Aparado(u"estado"_s);
                }
            }
            // Outside the test for the carrier, so volumes are written even when no carrier was
            // chosen.
            for (const RegistroNFe& v : d.volumes) {
                TVolCollectionItem* vol = tr.Vol.New();
                vol->qVol = int(v.Inteiro(u"quantidade"_s));
                vol->esp = v.Aparado(u"especie"_s);
                vol->marca = v.Aparado(u"marca"_s);
                vol->nVol = v.Aparado(u"numeracao"_s);
                // Weights are rounded to three decimals before becoming Currency, which has room
                // for four.
                vol->pesoL = v.Numero(u"peso_liq"_s).roundABNT(3).toCurrency();
                vol->pesoB = v.Numero(u"peso_bruto"_s).roundABNT(3).toCurrency();
            }
        }
    }

    void Cobranca()
    {
        // Billing is for notes of type "1", the same type Pagamento writes as store credit. It
        // reads tot, so Totais must have run.
        if (tipo == u"1"_s) {
            TFat& fat = nfe.Cobr.Fat;
            fat.nFat = QString::number(d.numero);
            // For Bahia the invoice starts from products plus freight and shows the discount;
            // elsewhere it starts from the final value. With products 100.00, freight 10.00,
            // discount 5.00 and a note of 105.00, Bahia gets 110.00, 5.00 and 105.00, the others
            // 105.00 and 105.00 with no discount.
            if (p.Aparado(u"webservice_uf"_s) == u"BA"_s) {
                fat.vOrig = tot.vProd + tot.vFrete;
                fat.vDesc = tot.vDesc;
            } else {
                fat.vOrig = tot.vNF;
            }
            fat.vLiq = tot.vNF;
            int k = 0;
            for (const RegistroNFe& parcela : d.parcelas) {
                TDupCollectionItem* dup = nfe.Cobr.Dup.New();
                // Numbered by position in d.parcelas: 001, 002 and so on. The width of 3 is a
                // minimum, so the thousandth would have four digits.
                dup->nDup = QStringLiteral("%1").arg(++k, 3, 10, QLatin1Char('0'));
                dup->dVenc = TDateTime::fromQDate(parcela.Data(u"vencimento"_s));
                dup->vDup = parcela.Moeda(u"valor"_s);
            }
        }
    }

    // 4.00: a note without any amount paid still has its one line, "Sem pagamento"
    void Pagamento()
    {
        if (v400) {
            auto linha = [this](TpcnFormaPagamento f, Currency v, const QString& x = QString()) {
                TpagCollectionItem* l = nfe.pag.New();
                l->tPag = f;
                l->vPag = v;
                l->xPag = x;
            };
            // Type "2" has no payment and type "1" is one line for the whole note; the remaining
            // types list the amounts received, by form.
            if (tipo == u"2"_s) {
                linha(fpSemPagamento, Currency());
            } else if (tipo == u"1"_s) {
                linha(fpCreditoLoja, tot.vNF);
            } else {
                const Currency zero;
                if (n.Moeda(u"dinheiro"_s) > zero)
                    linha(fpDinheiro, n.Moeda(u"dinheiro"_s));
                // Both kinds of cheque share one line: 50.00 and 30.00 give a single payment of
                // 80.00.
                if (n.Moeda(u"cheque_bom"_s) > zero || n.Moeda(u"cheque_pre"_s) > zero)
                    linha(fpCheque, n.Moeda(u"cheque_bom"_s) + n.Moeda(u"cheque_pre"_s));
                if (n.Moeda(u"cartao"_s) > zero)
                    linha(fpCartaoDebito, n.Moeda(u"cartao"_s));
                if (n.Moeda(u"outros"_s) > zero)
                    linha(fpOutro, n.Moeda(u"outros"_s), u"OUTROS F.P."_s);
                if (n.Moeda(u"ticket"_s) > zero)
                    linha(fpPagamentoInstantaneo, n.Moeda(u"ticket"_s));
                // Tested after the lines above, since the count tells whether anything was paid.
                // Change is written just when there is at least one payment line for it to refer
                // to.
                if (nfe.pag.Count() == 0)
                    linha(fpSemPagamento, Currency());
                else if (n.Moeda(u"troco"_s) > zero)
                    nfe.pag.vTroco = n.Moeda(u"troco"_s);
            }
        }
    }

    void LeitoresECupons()
    {
        // One reader at most: the accountant's CNPJ, or the CPF when there is no CNPJ.
        const QString contador = digitosPreencher(p.Texto(u"contador_cnpj"_s));
        const QString contadorCpf = digitosPreencher(p.Texto(u"contador_cpf"_s));
        if (!contador.isEmpty())
            nfe.autXML.New()->CNPJCPF = contador;
        else if (!contadorCpf.isEmpty())
            nfe.autXML.New()->CNPJCPF = contadorCpf;
        for (const RegistroNFe& cp : d.cupons) {
            // Goes into the same list as the referenced keys added by Identificacao, after them.
            TNFrefCollectionItem* r = ide.NFref.New();
            const QString modelo = cp.Aparado(u"modelo"_s);
            // A model that is neither "2B" nor "2C", a blank included, is sent as 2D, while the
            // text below shows the column as stored.
            r->RefECF.modelo = modelo == u"2B"_s ? ECFModRef2B : modelo == u"2C"_s ? ECFModRef2C : ECFModRef2D;
            // Padded to the layout's widths: ECF 7 becomes "007" and, on the next line, COO 123
            // becomes "000123".
            r->RefECF.nECF = QStringLiteral("%1").arg(cp.Inteiro(u"ecf"_s), 3, 10, QLatin1Char('0'));
            r->RefECF.nCOO = QStringLiteral("%1").arg(cp.Inteiro(u"coo"_s), 6, 10, QLatin1Char('0'));
            textoCupons += u"Cumpom Fiscal- Modelo:"_s + modelo + u", Numero ECF:"_s + cp.Aparado(u"ecf"_s) + u"Numero COO:"_s
                           + cp.Aparado(u"coo"_s);
        }
    }

    // Runs last because its text quotes earlier results: the tax sums and credit from Itens, the
    // total from Totais and the coupon text from LeitoresECupons. Called sooner, it would print
    // zeros or lose the coupons.
    void Informacoes()
    {
        nfe.InfAdic.infAdFisco = n.Aparado(u"inf_adicionaisfisco"_s);
        QString cpl = n.Aparado(u"inf_adicionais"_s) + u'\n' + u"Trib Aprox: Importação R$ "_s + brPreencher(somas.tribImportacao)
                      + u" - Federal R$ "_s + brPreencher(somas.tribFederal) + u" - Estadual R$ "_s + brPreencher(somas.tribEstadual)
                      + u" - Municipal R$ "_s + brPreencher(somas.tribMunicipal) + u" - Total R$ "_s + brPreencher(tot.vTotTrib)
                      + u" Fonte: IBPT/"_s + inst.fonteIbpt;
        if (!textoCupons.isEmpty())
            cpl += u'\n' + textoCupons;
        // The credit sentence is added when the items left a credit above zero. The rate printed
        // is a single one, the value the item step last stored, not an average over the items.
        if (somas.credito > Currency())
            cpl += u"\nPermite o aproveitamento do crédito de icms no valor de R$ "_s + brPreencher(somas.credito)
                   + u", correspondente à alíquota de "_s + somas.aliquotaCredito.toStringBR(3, true)
                   + u"%, nos termos do ART.23 da LC 123/2006."_s;
        // Trimming removes the line break left at the start when the note has no text of its own.
        nfe.InfAdic.infCpl = cpl.trimmed();
    }

    const DadosGeracaoNFe& d;
    TNFe& nfe;
    const InstalacaoGeracaoNFe& inst;
    // Received once and held constant, so a fill uses one moment throughout.
    const QDateTime agora;
    const RegistroNFe& p;
    const RegistroNFe& n;
    const RegistroNFe& c;
    // These three are aliases into nfe, so writing through them changes the document itself.
    TIde& ide;
    TDest& dest;
    TICMSTot& tot;
    int regime = 2;
    bool v400 = true;
    QString status;
    TpcnTipoEmissao tpEmis = teNormal;
    bool estrangeiro = false;
    QString ufEmitente, tipo;
    QDate emissao;
    bool partilha = false;
    // Set by Itens and read by Totais, like partilha, somas and totaisItens. They hold just their
    // initial values until Itens has run.
    Currency outros;
    SomasItensNFe somas;
    // Public like the rest of the struct, because Preencher reads it after the steps to compare
    // the items with the totals.
    SomasEscritasNFe escritas;
    nfeemissao::TotaisItensNFe totaisItens;
    QString textoCupons;
};

}  // namespace

// The order of the calls is part of the logic, as later steps read what earlier ones wrote into
// the document. False means the document is not to be used, though it may already be partly or
// wholly filled; the reasons are added to mensagens, which keeps what it already held. An item
// that raises leaves through here as an exception instead.
bool GeradorNFe::Preencher(const DadosGeracaoNFe& d, TNFe& nfe, QStringList& mensagens)
{
    PassosPreenchimento passos(d, nfe, m_instalacao, Agora());
    passos.Identificacao();
    passos.ResponsavelTecnico();
    passos.Emitente();
    passos.Destinatario();
    if (!passos.Itens(mensagens))
        return false;
    passos.Totais();
    passos.Transporte();
    passos.Cobranca();
    passos.Pagamento();
    passos.LeitoresECupons();
    passos.Informacoes();
    // the items as written add up to the totals before anything is signed
    const QStringList diferencas = passos.escritas.Diferencas(nfe.Total);
    // Appended even when empty, which changes nothing. A single difference is enough to refuse the
    // note.
    mensagens << diferencas;
    return diferencas.isEmpty();
}

}  // namespace nfegeracao
