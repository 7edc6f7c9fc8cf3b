;
/* only a comment */;
  ;  ;
