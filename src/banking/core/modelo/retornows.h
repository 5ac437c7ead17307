#pragma once
// A bank web service's answer about one title. This system registers titles by remittance files
// only, so the tree stays empty; the title's PIX accessor reads its emv, URL and txId texts.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct RIDOzBoletoHeader {
    QString Versao, Autenticacao, Usuario, Operacao, Sistema;
};

struct RIDOzBoletoControleNegocial {
    QString OriRetorno, CodRetorno, NSU, Retorno;
};

struct RIDOzBoletoSacadoRet {
    QString NomeSacado, CNPJCPF, Logradouro, Cidade, UF, CEP;
};

struct RIDOzBoletoSacadoAvalistaRet {
    QString NomeAvalista, CNPJCPF;
};

struct RIDOzBoletoTituloRet {
    RIDOzBoletoSacadoAvalistaRet SacadoAvalista;
    RIDOzBoletoSacadoRet Sacado;
    QStringList Mensagem, Informativo, Instrucoes;
    QString NossoNumero, CodBarras, LinhaDig, SeuNumero;
    QString emv, URL, txId;
};

struct RIDOzBoletoComprovante {
    QString Data, Hora;
};

struct RIDOzBoletoIDBoleto {
    QString CodBarras, LinhaDig, NossoNum, URL;
};

struct RIDOzBoletoDadosRet {
    RIDOzBoletoControleNegocial ControleNegocial;
    RIDOzBoletoTituloRet TituloRet;
    RIDOzBoletoComprovante Comprovante;
    RIDOzBoletoIDBoleto IDBoleto;
    QString Excecao;
};

struct RIDOzBoletoRejeicao {
    QString Campo, Mensagem, Valor, Ocorrencia, Versao;
};

struct RIDOzBoletoRetornoWS {
    RIDOzBoletoHeader Header;
    RIDOzBoletoDadosRet DadosRet;
    std::vector<std::unique_ptr<RIDOzBoletoRejeicao>> ListaRejeicao;
    QString CodRetorno, OriRetorno, MsgRetorno, JSON;
    int HTTPResultCode = 0;
    bool IndicadorContinuidade = false;
    int ProximoIndice = 0;
};

// Owning list of web-service answers.
class TListaVIRaBoletoRetornoWS {
public:
    int Add(std::unique_ptr<RIDOzBoletoRetornoWS> item)
    {
        m_itens.push_back(std::move(item));
        return static_cast<int>(m_itens.size()) - 1;
    }
    RIDOzBoletoRetornoWS *operator[](int i) const { return m_itens.at(static_cast<size_t>(i)).get(); }
    int Count() const { return static_cast<int>(m_itens.size()); }
    void Clear() { m_itens.clear(); }

private:
    std::vector<std::unique_ptr<RIDOzBoletoRetornoWS>> m_itens;
};
